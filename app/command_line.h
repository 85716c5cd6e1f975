#pragma once
// The command line of build/motoflip: options for a game run, or a tool command ("prefs ...")
// with the words that follow it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Screenshot {
    std::filesystem::path file;
    std::int64_t frame = 0;
};

struct CommandLine {
    bool headless = false;
    bool autopilot = false;
    /// With the autopilot: seconds of riding after which it lets each race end.
    std::optional<double> raceSeconds;
    bool noShopping = false;  ///< the autopilot only races
    std::optional<std::int64_t> frames;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> record;
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> settingsFile;
    /// The game's content folder, in place of the one found beside the program.
    std::optional<std::filesystem::path> contentDir;
    std::vector<Screenshot> screenshots;
    /// Diagnostics the build may not switch on by itself: the file log and the on-screen console.
    bool fileLog = false;
    bool console = false;
    /// Checks the game's invariants in every frame; a broken one is an error line.
    bool checkInvariants = false;
    bool help = false;
    bool version = false;
    /// "prefs" and the words after it, when a tool command was given.
    std::vector<std::string> command;
};

/// Throws UsageError with a one-line reason.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();
/// --help: the usage, a line for every option and every prefs command.
void WriteHelp(std::ostream& out);
/// --version: "motoflip VERSION".
const char* VersionText();

/// $XDG_DATA_HOME/motoflip, else ~/.local/share/motoflip.
std::filesystem::path DefaultDataDir();
/// $XDG_CONFIG_HOME/motoflip/settings.toml, else ~/.config/motoflip/settings.toml.
std::filesystem::path DefaultSettingsFile();

}  // namespace app
