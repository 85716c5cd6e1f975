/*
 * Looks up texts in the content folder and passes web addresses to the system, checking the
 * caller's string before any file or handler is touched. Failures come back as an empty optional
 * or a reason text instead of an exception of its own. The Engine, a friend, writes paused_ and
 * systemUrlHandler_ directly.
 */
#include "engine/app/application.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace engine {

Application::Application(std::filesystem::path dataDir, std::filesystem::path contentDir)
    : dataDir_(std::move(dataDir)), contentDir_(std::move(contentDir)) {}

std::optional<std::string> Application::TextResource(std::string_view name) const {
    // Must come before the path is built: a leading slash would make the right-hand path absolute
    // and replace contentDir_, and an embedded zero would cut off the ".txt" at the system call.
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
    // An empty file gives an empty string, which differs from the nullopt of a missing one.
    return text.str();
}

std::string Application::OpenUrl(std::string_view url) {
    auto lower = [](std::string_view text) {
        std::string out(text);
        std::transform(out.begin(), out.end(), out.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return out;
    };
    const std::size_t schemeEnd = url.find("://");
    // Without "://" schemeEnd is npos and the whole address lands in `scheme`, so the next test
    // checks npos too; a bare "http" is refused.
    const std::string scheme = lower(url.substr(0, schemeEnd));
    if (schemeEnd == std::string_view::npos || (scheme != "http" && scheme != "https")) {
        return "not an http or https address";
    }
    const std::string_view rest = url.substr(schemeEnd + 3);
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
        return "the address has no host";
    }
    if (std::any_of(url.begin(), url.end(),
                    [](unsigned char c) { return c <= ' ' || c == 0x7F; })) {
        return "the address holds spaces or control characters";
    }
    const std::string address(url);
    // A failed hand-over returns before the address is remembered; headless runs skip the call and
    // go on to remember it.
    if (systemUrlHandler_ && SDL_OpenURL(address.c_str()) != 0) {
        return SDL_GetError();
    }
    openedUrls_.push_back(address);
    return "";
}

}  // namespace engine
