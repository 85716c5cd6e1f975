// The sub-commands are one table: a new one is a function and a row. The store is opened only once
// a sub-command has accepted its arguments, so a rejected command line touches no file. A failed
// store operation does not throw; it logs an error line, and any such line after opening turns
// the exit status into a failure. Writes wait a while for a lock (a running game holds it only
// for a moment); a write that still can't be made is reported as such.

#include "app/prefs_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/prefs/preference_store.h"
#include "framework/protected_prefs.h"

namespace app {
namespace {

using engine::PreferenceStore;
using framework::ProtectedPrefs;
using Arguments = std::span<const std::string>;

// The exit statuses of the tool, in line with those main returns for a game run.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;
// A command may wait for a running game to finish a write; the game holds the lock only briefly.
constexpr std::chrono::milliseconds kLockWait{2000};

// What a sub-command works with: the output streams, a log whose error lines are counted, and a
// store opened on demand. The member order matters: the store is declared last and so destroyed
// first, while the log and its subscription still exist for what it may log. The data folder is
// held by reference, so the caller's path must outlive this object.
class Context {
public:
    Context(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err)
        : dataDir_(dataDir), out_(out), err_(err) {
        // The listener below prints the error lines itself with the "prefs: " prefix, so the log's
        // own echo would show them twice.
        log_.SetEchoToStderr(false);
        subscription_ = log_.OnLineMainThread([this](const engine::LogLine& line) {
            // Every kind other than Info and Warning counts as an error. Those two are dropped, so
            // they neither print nor affect the exit status.
            if (line.kind != engine::LogKind::Info && line.kind != engine::LogKind::Warning) {
                ++errorLines_;
                err_ << "prefs: " << line.message << '\n';
            }
        });
    }

    std::ostream& Out() { return out_; }
    std::ostream& Err() { return err_; }
    engine::Log& GetLog() { return log_; }

    /// Opens the store on first use; throws PreferenceError.
    PreferenceStore& Store() {
        if (!store_) {
            store_ = PreferenceStore::Open(dataDir_, log_, kLockWait);
            // The baseline for StoreFailed. If opening logged one error line, this becomes 1, and
            // only a second line makes the command fail.
            errorLinesAtOpen_ = errorLines_;
        }
        return *store_;
    }

    /// Closes the store, if open, giving writes the file did not take a last chance; true when
    /// some were lost.
    bool CloseStore() {
        if (!store_ || !store_->HasUnsavedWrites()) {
            return false;
        }
        store_->Close();
        return true;
    }

    /// True when the store logged an error since it was opened (a damaged file moved aside while
    /// opening is reported, but does not fail the command).
    bool StoreFailed() const { return store_ && errorLines_ > errorLinesAtOpen_; }

private:
    const std::filesystem::path& dataDir_;
    std::ostream& out_;
    std::ostream& err_;
    int errorLines_ = 0;
    int errorLinesAtOpen_ = 0;
    engine::Log log_;
    engine::LogSubscription subscription_;
    std::unique_ptr<PreferenceStore> store_;
};

// Gives the same words that Set accepts, so a kind shown by dump can be passed back to set.
std::string KindName(PreferenceStore::Kind kind) {
    switch (kind) {
        case PreferenceStore::Kind::Int:
            return "int";
        case PreferenceStore::Kind::Float:
            return "float";
        case PreferenceStore::Kind::Text:
            return "text";
    }
    return "text";
}

// Gives nothing unless the whole text is one number in range: for a 32-bit integer "2147483647"
// passes, while "2147483648", "7 " and "+7" don't. Callers turn the empty result into their own
// message and kBadUsage.
template <class Number>
std::optional<Number> ParseWhole(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

int Dump(Context& context, Arguments) {
    // Starting from an object makes an empty store print {} instead of null.
    nlohmann::json dump = nlohmann::json::object();
    for (const PreferenceStore::Entry& entry : context.Store().Entries()) {
        dump[entry.key] = {{"kind", KindName(entry.kind)}, {"value", entry.rawValue}};
    }
    // The replace handler puts a substitute character where text isn't valid UTF-8. With the
    // default one, dump would throw a JSON exception, which RunPrefsCommand doesn't catch, and a
    // single bad value would hide the rest.
    context.Out() << dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return kDone;
}

int Get(Context& context, Arguments arguments) {
    // RunPrefsCommand has compared the argument count with the table, so the sub-commands index
    // their arguments without a check.
    const std::string& key = arguments[0];
    std::optional<PreferenceStore::Entry> entry = context.Store().Find(key);
    if (!entry) {
        context.Err() << "prefs: no key \"" << key << "\"\n";
        return kFailed;
    }
    context.Out() << entry->rawValue << '\n';
    return kDone;
}

// Parses the value before the first call of Store(), which is what opens the file. Returning kDone
// means only that the write was handed over; RunPrefsCommand finds out afterwards whether the
// store logged an error.
int Set(Context& context, Arguments arguments) {
    const std::string& key = arguments[0];
    const std::string& kind = arguments[1];
    const std::string& text = arguments[2];
    if (kind == "int") {
        std::optional<std::int32_t> value = ParseWhole<std::int32_t>(text);
        if (!value) {
            context.Err() << "prefs: \"" << text << "\" is not a 32-bit decimal integer\n";
            return kBadUsage;
        }
        context.Store().SetInt(key, *value);
    } else if (kind == "float") {
        std::optional<float> value = ParseWhole<float>(text);
        // from_chars reads "nan" as a number, so NaN needs its own test.
        if (!value || std::isnan(*value)) {
            context.Err() << "prefs: \"" << text << "\" is not a float (NaN can't be stored)\n";
            return kBadUsage;
        }
        context.Store().SetFloat(key, *value);
    } else if (kind == "text") {
        context.Store().SetString(key, text);
    } else {
        context.Err() << "prefs: unknown kind \"" << kind << "\": use int, float or text\n";
        return kBadUsage;
    }
    return kDone;
}

int GetProtected(Context& context, Arguments arguments) {
    const std::string& key = arguments[0];
    // The static calls below take no store, so it has to be bound first. The named local keeps the
    // binding object until the function returns; an unnamed one would be gone at the end of this
    // statement.
    ProtectedPrefs::Binding binding = ProtectedPrefs::Bind(context.Store(), context.GetLog());
    // Asking for the key first tells a missing key, which gets its message here, from a value that
    // is there but can't be read.
    if (!ProtectedPrefs::HasKey(key)) {
        context.Err() << "prefs: no key \"" << key << "\"\n";
        return kFailed;
    }
    std::optional<std::int32_t> value = ProtectedPrefs::FindInt(key);
    if (!value) {
        return kFailed;  // the error line saying why has been printed
    }
    context.Out() << *value << '\n';
    return kDone;
}

// Stores both kinds as an integer, so after setting a bool to true, get-protected prints 1. The
// kind isn't passed on to the store.
int SetProtected(Context& context, Arguments arguments) {
    const std::string& key = arguments[0];
    const std::string& kind = arguments[1];
    const std::string& text = arguments[2];
    std::optional<std::int32_t> value;
    if (kind == "int") {
        value = ParseWhole<std::int32_t>(text);
        if (!value) {
            context.Err() << "prefs: \"" << text << "\" is not a 32-bit decimal integer\n";
            return kBadUsage;
        }
    } else if (kind == "bool") {
        if (text == "true" || text == "1") {
            value = 1;
        } else if (text == "false" || text == "0") {
            value = 0;
        } else {
            context.Err() << "prefs: \"" << text
                          << "\" is not a boolean: use true, false, 1 or 0\n";
            return kBadUsage;
        }
    } else {
        context.Err() << "prefs: unknown protected kind \"" << kind << "\": use int or bool\n";
        return kBadUsage;
    }
    ProtectedPrefs::Binding binding = ProtectedPrefs::Bind(context.Store(), context.GetLog());
    // The value is set by now, because each branch above either fills it or returns.
    ProtectedPrefs::SetInt(key, *value);
    return kDone;
}

int Clear(Context& context, Arguments) {
    context.Store().DeleteAll();
    return kDone;
}

// A row of the table. The parameters and the summary are only text for the help, while
// argumentCount is enforced before run is called, so it must cover the highest index the function
// reads.
struct SubCommand {
    std::string_view name;
    std::string_view parameters;
    std::string_view summary;
    std::size_t argumentCount;
    int (*run)(Context&, Arguments);
};

// The array's size follows from its rows, and their order is the order in the help.
constexpr std::array kSubCommands = {
    SubCommand{"dump", "", "print every key with its kind and raw value as JSON", 0, Dump},
    SubCommand{"get", "KEY", "print the value stored under KEY", 1, Get},
    SubCommand{"set", "KEY int|float|text VALUE", "store VALUE under KEY with that kind", 3, Set},
    SubCommand{"get-protected", "KEY", "print the integer stored encrypted under KEY", 1,
               GetProtected},
    SubCommand{"set-protected", "KEY int|bool VALUE", "store VALUE encrypted under KEY", 3,
               SetProtected},
    SubCommand{"clear", "", "delete every key", 0, Clear},
};

}  // namespace

void WritePrefsCommands(std::ostream& out) {
    std::size_t width = 0;
    for (const SubCommand& command : kSubCommands) {
        // The width of the longest name and parameters with a space between. At present that is
        // set-protected: 13 + 1 + 18 = 32, so the summaries start after 36 characters.
        width = std::max(width, command.name.size() + 1 + command.parameters.size());
    }
    for (const SubCommand& command : kSubCommands) {
        std::string synopsis(command.name);
        if (!command.parameters.empty()) {
            synopsis += " ";
            synopsis += command.parameters;
        }
        // Only ever pads, since no synopsis is longer than the width found above.
        synopsis.resize(width, ' ');
        out << "  " << synopsis << "  " << command.summary << '\n';
    }
}

namespace {
// Returns the status along with printing the help, so a caller can write its own message first and
// end with this call.
int Usage(std::ostream& err) {
    err << "usage: motoflip prefs COMMAND\n";
    WritePrefsCommands(err);
    return kBadUsage;
}
}  // namespace

// Finds the row, checks the argument count, and only then builds the Context and runs the
// function. The exit status combines the function's own result with what the store logged
// meanwhile.
int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        return Usage(err);
    }
    const auto* command = std::find_if(kSubCommands.begin(), kSubCommands.end(),
                                       [&](const SubCommand& c) { return c.name == args[0]; });
    if (command == kSubCommands.end()) {
        err << "prefs: unknown command \"" << args[0] << "\"\n";
        return Usage(err);
    }
    // A view of the caller's words without the sub-command's name, so "get KEY" leaves one
    // argument. The test for empty args above is what makes the offset of 1 valid.
    Arguments arguments = Arguments(args).subspan(1);
    if (arguments.size() != command->argumentCount) {
        err << "prefs: " << command->name << " takes " << command->argumentCount
            << (command->argumentCount == 1 ? " argument\n" : " arguments\n");
        return Usage(err);
    }
    Context context(dataDir, out, err);
    try {
        int status = command->run(context, arguments);
        if (context.CloseStore()) {
            err << "prefs: nothing was changed: the store is locked by another program (or the "
                   "disk is full); try again\n";
            return kFailed;
        }
        // Only a success is turned into a failure. A kBadUsage from the function stays 2, so a
        // script can tell a bad argument from a failed store.
        return status == kDone && context.StoreFailed() ? kFailed : status;
    } catch (const engine::PreferenceError& e) {
        // A store that can't be opened ends up here, since Store() throws from inside the
        // sub-command.
        err << "prefs: " << e.what() << '\n';
        return kFailed;
    }
}

}  // namespace app
