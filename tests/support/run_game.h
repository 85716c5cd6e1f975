#pragma once
// Runs the real game binary (build/motoflip) with arguments and collects what it prints, for
// tests that check the command line as a user sees it. Test programs know where the binary is
// through MOTOFLIP_BINARY.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace test {

struct RunResult {
    int status = -1;  ///< as pclose reports it
    std::string out;  ///< stdout and stderr together
};

/// `environment` (NAME=VALUE ...) is set for the game alone.
/// Writes an empty settings file into `folder`, so that a run reads none of the user's
/// settings (`--settings` names a file that must exist); returns its path as text.
inline std::string EmptySettings(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "settings.toml";
    std::ofstream(file).flush();
    return file.string();
}

inline RunResult RunGame(const std::string& arguments, const std::string& environment = {}) {
    RunResult result;
    const std::string command =
        environment + " " + std::string(MOTOFLIP_BINARY) + " " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        result.out.append(buffer.data(), n);
    }
    result.status = pclose(pipe);
    return result;
}

}  // namespace test
