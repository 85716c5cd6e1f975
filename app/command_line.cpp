/*
 * Turns the argument words into a CommandLine in one pass from left to right, then tests the
 * options against each other once all words are read, so the order of options doesn't matter. Bad
 * input leaves as a UsageError carrying a one-line reason, and no partly filled result gets out.
 * The help text calls the same functions for the default paths that a caller uses when no path is
 * named, so it shows the paths for the current environment.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdlib>
#include <type_traits>

#include "app/prefs_command.h"

namespace app {

namespace {
// Accepts the word only if std::from_chars consumes all of it: "12" passes, while "12x" stops at
// the x and is refused. An empty word, a leading space or plus sign, and a value out of range for
// T fail too. For an unsigned T, "-1" is refused rather than wrapped to a huge number. The locale
// has no influence.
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

// An empty HOME counts as unset. The working directory then stands in, so the default folders end
// up below wherever the program was started.
std::filesystem::path HomeDir() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::current_path();
}

std::filesystem::path XdgDir(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // The XDG rules ignore relative paths.
    if (value && *value == '/') {
        // An empty variable also takes the fallback, because its first character is the terminator
        // and not a slash.
        return value;
    }
    return HomeDir() / fallback;
}
}  // namespace

// Printed both by --help and after a usage error. A new option needs a word here, a line in
// WriteHelp and a branch in ParseCommandLine; nothing ties the three together.
const char* UsageText() {
    return "usage: motoflip [--headless] [--autopilot [--race-seconds S] [--no-shopping]]\n"
           "                [--frames N] [--script FILE] [--record FILE] [--seed N]\n"
           "                [--data-dir DIR]\n"
           "                [--settings FILE] [--content DIR] [--screenshot FILE@FRAME]...\n"
           "                [--file-log] [--console] [--check-invariants]\n"
           "       motoflip prefs COMMAND [--data-dir DIR]\n"
           "       motoflip --help | --version\n";
}

void WriteHelp(std::ostream& out) {
    out << UsageText()
        << "\noptions:\n"
           "  --headless               no window or sound; frames of exactly 1/60 s; prints the\n"
           "                           run's state as JSON at the end (needs --frames or "
           "--script)\n"
           "  --frames N               end the run after N frames\n"
           "  --script FILE            play the input of a script or recording\n"
           "  --record FILE            write the window session's input to FILE as a script\n"
           "  --autopilot              play by itself\n"
           "  --race-seconds S         with --autopilot: give each race up after S seconds\n"
           "  --no-shopping            with --autopilot: never go to the shop, only race\n"
           "  --seed N                 seed the random generator (default: from the clock)\n"
           "  --data-dir DIR           preferences and logs (default: "
        << DefaultDataDir().string()
        << ")\n"
           "  --settings FILE          the settings file (default: "
        << DefaultSettingsFile().string()
        << ")\n"
           "  --content DIR            the game's content (default: found beside the program)\n"
           "  --screenshot FILE@FRAME  write a PNG of frame FRAME (counted from 0); repeatable\n"
           "  --file-log               copy every log line into a file in the data folder\n"
           "  --console                show the log in an on-screen console\n"
           "  --check-invariants       check in every frame what a player relies on; count the\n"
           "                           broken rules in the end-of-run JSON\n"
           "  --help, -h               print this help\n"
           "  --version                print the version\n"
           "\nprefs commands (the preference store of the data folder):\n";
    // The rows come from the sub-command table, so a new prefs command shows up under the heading
    // above without an edit here.
    WritePrefsCommands(out);
}

const char* VersionText() {
    // MOTOFLIP_VERSION has to expand to a string literal, since the three pieces are joined at
    // compile time.
    return "motoflip " MOTOFLIP_VERSION "\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word and moves the loop's own index past it, so the word isn't read again
        // as an option. The word is taken as it stands, even with a leading dash: "--script
        // --headless" names a file "--headless" and leaves headless off.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw UsageError(a + " needs a value");
            }
            return args[++i];
        };
        // The known options are matched before the command words, so they work after a command
        // too: in "prefs dump --data-dir D" the folder is set and only "prefs" and "dump" are
        // collected. In "prefs set k int -5" the "-5" matches none of them and goes to the
        // command.
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--autopilot") {
            cl.autopilot = true;
        } else if (a == "--race-seconds") {
            cl.raceSeconds = ParseNumber<double>(a, value());
            // Written as a negated comparison so that NaN, which from_chars reads from "nan", is
            // refused along with zero and negative numbers.
            if (!(*cl.raceSeconds > 0.0)) {
                throw UsageError("--race-seconds must be a positive number of seconds");
            }
        } else if (a == "--no-shopping") {
            cl.noShopping = true;
        } else if (a == "--frames") {
            cl.frames = ParseNumber<std::int64_t>(a, value());
            // Zero is allowed and asks for a run without frames.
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
        } else if (a == "--content") {
            cl.contentDir = value();
        } else if (a == "--screenshot") {
            const std::string& spec = value();
            auto at = spec.rfind('@');
            if (at == std::string::npos || at == 0) {
                throw UsageError("--screenshot expects FILE@FRAME, got \"" + spec + "\"");
            }
            const auto frame = ParseNumber<std::int64_t>(a, spec.substr(at + 1));
            if (frame < 0) {
                throw UsageError("--screenshot: frames count from 0, got \"" + spec + "\"");
            }
            cl.screenshots.push_back({spec.substr(0, at), frame});
        } else if (a == "--file-log") {
            cl.fileLog = true;
        } else if (a == "--console") {
            cl.console = true;
        } else if (a == "--check-invariants") {
            cl.checkInvariants = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (!cl.command.empty() || !a.starts_with("-")) {
            // The command's first word, or any word after it (its own options included).
            cl.command.push_back(a);
        } else {
            // Only reached while no command word has been seen, so a mistyped option in front of
            // "prefs" is an error, while one behind it is left to the command.
            throw UsageError("unknown option " + a);
        }
    }
    // Only the first collected word names the command. The words after it are checked by
    // RunPrefsCommand.
    if (!cl.command.empty() && cl.command.front() != "prefs") {
        throw UsageError("unknown command " + cl.command.front());
    }
    if (cl.raceSeconds && !cl.autopilot) {
        throw UsageError(
            "--race-seconds tells the autopilot when to give a race up; add --autopilot");
    }
    if (cl.noShopping && !cl.autopilot) {
        throw UsageError("--no-shopping tells the autopilot not to shop; add --autopilot");
    }
    // Both would supply the input of the same frames, and the run loops take it from one source.
    if (cl.autopilot && cl.script) {
        throw UsageError("--autopilot plays by itself; it cannot be used with --script");
    }
    // Only the window loop creates a recorder, so a headless run would leave the file unwritten
    // without a word.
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
