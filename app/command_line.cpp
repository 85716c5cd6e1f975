#include "app/command_line.h"

#include <charconv>
#include <cstdlib>
#include <type_traits>

namespace app {

namespace {
template <typename T>
T ParseNumber(const std::string& option, const std::string& word) {
    T value{};
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) {
        const char* kind = std::is_integral_v<T> ? "a whole number" : "a number";
        throw UsageError(option + " expects " + kind + ", got \"" + word + "\"");
    }
    return value;
}

std::filesystem::path HomeDir() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::current_path();
}

std::filesystem::path XdgDir(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // The XDG rules ignore relative paths.
    if (value && *value == '/') {
        return value;
    }
    return HomeDir() / fallback;
}
}  // namespace

const char* UsageText() {
    return "usage: motoflip [--headless] [--autopilot [--race-seconds S]] [--frames N]\n"
           "                [--script FILE] [--record FILE] [--seed N] [--data-dir DIR]\n"
           "                [--settings FILE] [--screenshot FILE@FRAME]...\n"
           "                [--file-log] [--console] [--check-invariants]\n"
           "       motoflip prefs dump|get KEY|set KEY int|float|text VALUE|clear "
           "[--data-dir DIR]\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw UsageError(a + " needs a value");
            }
            return args[++i];
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--autopilot") {
            cl.autopilot = true;
        } else if (a == "--race-seconds") {
            cl.raceSeconds = ParseNumber<double>(a, value());
            if (!(*cl.raceSeconds > 0.0)) {
                throw UsageError("--race-seconds must be a positive number of seconds");
            }
        } else if (a == "--frames") {
            cl.frames = ParseNumber<std::int64_t>(a, value());
            if (*cl.frames < 0) {
                throw UsageError("--frames must not be negative");
            }
        } else if (a == "--script") {
            cl.script = value();
        } else if (a == "--record") {
            cl.record = value();
        } else if (a == "--seed") {
            cl.seed = ParseNumber<std::uint64_t>(a, value());
        } else if (a == "--data-dir") {
            cl.dataDir = value();
        } else if (a == "--settings") {
            cl.settingsFile = value();
        } else if (a == "--screenshot") {
            const std::string& spec = value();
            auto at = spec.rfind('@');
            if (at == std::string::npos || at == 0) {
                throw UsageError("--screenshot expects FILE@FRAME, got \"" + spec + "\"");
            }
            cl.screenshots.push_back(
                {spec.substr(0, at), ParseNumber<std::int64_t>(a, spec.substr(at + 1))});
        } else if (a == "--file-log") {
            cl.fileLog = true;
        } else if (a == "--console") {
            cl.console = true;
        } else if (a == "--check-invariants") {
            cl.checkInvariants = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (cl.command.empty() && !a.starts_with("-")) {
            cl.command.push_back(a);
        } else if (!cl.command.empty()) {
            cl.command.push_back(a);
        } else {
            throw UsageError("unknown option " + a);
        }
    }
    if (!cl.command.empty() && cl.command.front() != "prefs") {
        throw UsageError("unknown command " + cl.command.front());
    }
    if (cl.raceSeconds && !cl.autopilot) {
        throw UsageError(
            "--race-seconds tells the autopilot when to give a race up; add --autopilot");
    }
    if (cl.autopilot && cl.script) {
        throw UsageError("--autopilot plays by itself; it cannot be used with --script");
    }
    if (cl.record && cl.headless) {
        throw UsageError("--record records a window session; it cannot be used with --headless");
    }
    return cl;
}

std::filesystem::path DefaultDataDir() {
    return XdgDir("XDG_DATA_HOME", ".local/share") / "motoflip";
}

std::filesystem::path DefaultSettingsFile() {
    return XdgDir("XDG_CONFIG_HOME", ".config") / "motoflip" / "settings.toml";
}

}  // namespace app
