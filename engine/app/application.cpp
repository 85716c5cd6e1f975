#include "engine/app/application.h"

#include <fstream>
#include <sstream>

namespace engine {

Application::Application(std::filesystem::path dataDir, std::filesystem::path contentDir)
    : dataDir_(std::move(dataDir)), contentDir_(std::move(contentDir)) {}

std::optional<std::string> Application::TextResource(std::string_view name) const {
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::filesystem::path file =
        contentDir_ / "texts" / std::filesystem::path(std::string(name) + ".txt");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace engine
