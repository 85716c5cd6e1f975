#pragma once
// Runs the real game binary (build/motoflip) with arguments and collects what it prints, for
// tests that check the command line as a user sees it. Test programs know where the binary is
// through MOTOFLIP_BINARY.

#include <array>
#include <cstdio>
#include <cstdlib>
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

/// The environment (for RunGame) of a game run in a window. Under AddressSanitizer its leak
/// check is off: the Mesa GL driver that SDL's X11 window loads is unloaded before the check
/// runs, and what it leaves behind then has no module that a suppression could name. Headless
/// runs keep the check.
inline std::string WindowRunEnvironment() {
#if defined(__SANITIZE_ADDRESS__)
    const char* options = std::getenv("ASAN_OPTIONS");
    return "ASAN_OPTIONS='" + std::string(options ? options : "") + ":detect_leaks=0'";
#else
    return {};
#endif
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
