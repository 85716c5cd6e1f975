/*
 * Runs the prefs command in-process against a temporary data folder and checks its exit status,
 * printed output and error text. Status 0 means the command did its work, 1 that the key or the
 * store failed it, and 2 that the command line was refused. The steps of a test build on each
 * other through the store in that folder, so their order matters. Dumps are parsed as JSON before
 * they are compared.
 */
#include "app/prefs_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/test_engine.h"
#include "tests/support/watched_sqlite.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Result {
    int status;
    std::string out;
    std::string err;
};

class PrefsCommandTest : public ::testing::Test {
protected:
    // Each call gets fresh streams, so a check sees the text of that one command and nothing left
    // over from earlier ones.
    Result Run(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        int status = RunPrefsCommand(args, DataDir(), out, err);
        return {status, out.str(), err.str()};
    }
    /// Runs a command that must succeed silently and returns what it printed.
    std::string RunOk(const std::vector<std::string>& args) {
        // EXPECT is used because ASSERT can't be used in a function that returns a value. A
        // failing command is therefore reported and the test goes on with whatever was printed.
        Result result = Run(args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        return result.out;
    }
    // This subfolder doesn't exist when a test starts, which lets a test take its existence as the
    // sign that a command touched the disk.
    fs::path DataDir() const { return dir_.Path() / "data"; }

    test::TempDir dir_;
};

TEST_F(PrefsCommandTest, SetGetDumpAndClear) {
    RunOk({"set", "GEMS", "int", "12"});
    RunOk({"set", "SPEED", "float", "0.1"});
    RunOk({"set", "NAME", "text", "a \"quoted\" name"});
    RunOk({"set", "EMPTY", "text", ""});
    // The two ends of the 32-bit range are accepted; the refused cases further down hold the
    // numbers one step beyond each.
    RunOk({"set", "LOW", "int", "-2147483648"});
    RunOk({"set", "HIGH", "int", "2147483647"});
    RunOk({"set", "FAR", "float", "-inf"});
    RunOk({"set", "SPEED", "float", "1.50"});  // replaces the earlier value

    EXPECT_EQ(RunOk({"get", "GEMS"}), "12\n");
    // The number is printed from its stored value, not from the typed text: "1.50" comes back as
    // 1.5, and the earlier 0.1 is gone.
    EXPECT_EQ(RunOk({"get", "SPEED"}), "1.5\n");
    EXPECT_EQ(RunOk({"get", "NAME"}), "a \"quoted\" name\n");
    EXPECT_EQ(RunOk({"get", "EMPTY"}), "\n");

    // Comparing parsed objects ignores spacing and key order but still fails on an extra or
    // missing key. Values are strings for each kind, which lets "-inf" appear although JSON has no
    // number for it.
    nlohmann::json dump = nlohmann::json::parse(RunOk({"dump"}));
    EXPECT_EQ(dump, nlohmann::json::parse(R"({
        "EMPTY": {"kind": "text", "value": ""},
        "FAR": {"kind": "float", "value": "-inf"},
        "GEMS": {"kind": "int", "value": "12"},
        "HIGH": {"kind": "int", "value": "2147483647"},
        "LOW": {"kind": "int", "value": "-2147483648"},
        "NAME": {"kind": "text", "value": "a \"quoted\" name"},
        "SPEED": {"kind": "float", "value": "1.5"}
    })"));

    // Setting an existing key with another kind replaces the kind along with the value.
    RunOk({"set", "GEMS", "text", "twelve"});
    EXPECT_EQ(nlohmann::json::parse(RunOk({"dump"}))["GEMS"]["kind"], "text");

    RunOk({"clear"});
    EXPECT_EQ(RunOk({"dump"}), "{}\n");
    // Asking for an absent key is a well-formed command, hence status 1 and not the 2 of a refused
    // command line.
    Result absent = Run({"get", "GEMS"});
    EXPECT_EQ(absent.status, 1);
    EXPECT_EQ(absent.out, "");
    EXPECT_THAT(absent.err, HasSubstr("no key \"GEMS\""));
}

TEST_F(PrefsCommandTest, BadCommandLinesAreRefusedAndStoreNothing) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The numeric cases sit at the edges: 2147483648 and -2147483649 are one past the int range,
    // and 1e39 exceeds the largest float, about 3.4e38. "nan" is refused although "-inf" can be
    // stored.
    const Case cases[] = {
        {{}, "usage: motoflip prefs"},
        {{"frob"}, "unknown command \"frob\""},
        {{"dump", "extra"}, "dump takes 0 arguments"},
        {{"get"}, "get takes 1 argument"},
        {{"set", "K", "int"}, "set takes 3 arguments"},
        {{"set", "K", "int", "1", "2"}, "set takes 3 arguments"},
        {{"set", "K", "bool", "1"}, "unknown kind \"bool\""},
        {{"set", "K", "int", ""}, "is not a 32-bit decimal integer"},
        {{"set", "K", "int", "12x"}, "is not a 32-bit decimal integer"},
        {{"set", "K", "int", " 12"}, "is not a 32-bit decimal integer"},
        {{"set", "K", "int", "2147483648"}, "is not a 32-bit decimal integer"},
        {{"set", "K", "int", "-2147483649"}, "is not a 32-bit decimal integer"},
        {{"set", "K", "int", "1.0"}, "is not a 32-bit decimal integer"},
        {{"set", "K", "float", "1.5f"}, "is not a float"},
        {{"set", "K", "float", "1e39"}, "is not a float"},
        {{"set", "K", "float", "nan"}, "is not a float"},
        {{"set", "K", "float", ""}, "is not a float"},
        {{"get-protected"}, "get-protected takes 1 argument"},
        {{"set-protected", "K", "int"}, "set-protected takes 3 arguments"},
        {{"set-protected", "K", "text", "1"}, "unknown protected kind \"text\""},
        {{"set-protected", "K", "int", "1x"}, "is not a 32-bit decimal integer"},
        {{"set-protected", "K", "int", "2147483648"}, "is not a 32-bit decimal integer"},
        {{"set-protected", "K", "bool", "yes"}, "is not a boolean"},
        {{"set-protected", "K", "bool", "2"}, "is not a boolean"},
        {{"set-protected", "K", "bool", "True"}, "is not a boolean"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Result result = Run(c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, HasSubstr(c.message));
        EXPECT_FALSE(fs::exists(DataDir())) << "a refused command touched the data folder";
    }

    // The second pass runs against an existing store. The set cases name this same key, so a
    // refused command that wrote anyway would show up as a value other than 5. Statuses were
    // checked in the first pass and are ignored here.
    RunOk({"set", "K", "int", "5"});
    for (const Case& c : cases) {
        Run(c.args);
    }
    EXPECT_EQ(RunOk({"get", "K"}), "5\n");
}

TEST_F(PrefsCommandTest, ProtectedValuesAreStoredEncrypted) {
    RunOk({"set-protected", "curr_item", "int", "-42"});
    EXPECT_EQ(RunOk({"get-protected", "curr_item"}), "-42\n");
    // A plain get reads the same key without decoding it, so it shows the stored form, which must
    // differ from the number and is kept as text.
    const std::string raw = RunOk({"get", "curr_item"});
    EXPECT_NE(raw, "-42\n");
    EXPECT_EQ(nlohmann::json::parse(RunOk({"dump"}))["curr_item"]["kind"], "text");

    // Both spellings of a boolean are accepted, but reading back gives 1 or 0: "true" prints "1".
    // The values alternate under one key, so each turn must overwrite the last.
    const std::pair<const char*, const char*> booleans[] = {
        {"true", "1\n"}, {"false", "0\n"}, {"1", "1\n"}, {"0", "0\n"}};
    for (auto [text, shown] : booleans) {
        RunOk({"set-protected", "buy_item3", "bool", text});
        EXPECT_EQ(RunOk({"get-protected", "buy_item3"}), shown) << text;
    }

    Result absent = Run({"get-protected", "buy_item4"});
    EXPECT_EQ(absent.status, 1);
    EXPECT_EQ(absent.out, "");
    EXPECT_THAT(absent.err, HasSubstr("no key \"buy_item4\""));

    // Plain text written over the protected record can't be decoded. The read must fail with
    // status 1 and, as the final get shows, leave the record as it was.
    RunOk({"set", "curr_item", "text", "not a protected value"});
    Result undecodable = Run({"get-protected", "curr_item"});
    EXPECT_EQ(undecodable.status, 1);
    EXPECT_EQ(undecodable.out, "");
    EXPECT_THAT(undecodable.err, HasSubstr("\"curr_item\" can't be read"));
    EXPECT_EQ(RunOk({"get", "curr_item"}), "not a protected value\n");
}

TEST_F(PrefsCommandTest, StoreProblemsGoToStderr) {
    // No command has run yet, so the folder must be made by hand before the damaged file can be
    // put in it.
    fs::create_directories(DataDir());
    std::ofstream(DataDir() / "prefs.sqlite3") << "not a database, just some text";
    // Run is used here because RunOk demands an empty error stream, and a recovered store reports
    // the damage while still succeeding.
    Result recovered = Run({"dump"});
    EXPECT_EQ(recovered.status, 0);  // the damaged file was replaced; the dump itself worked
    EXPECT_EQ(recovered.out, "{}\n");
    EXPECT_THAT(recovered.err, StartsWith("prefs: The preference store"));
    EXPECT_THAT(recovered.err, HasSubstr("is damaged"));

    // A path below a regular file can't be created as a folder, whatever the user's permissions.
    // RunPrefsCommand is called directly because Run is tied to DataDir().
    fs::path blocked = dir_.Path() / "file";
    std::ofstream(blocked) << "x";
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunPrefsCommand({"dump"}, blocked / "data", out, err), 1);
    EXPECT_THAT(err.str(), HasSubstr("Cannot create the data folder"));
}

TEST_F(PrefsCommandTest, ALockedStoreIsReadButNotWritten) {
    // Stores a value first, so there is a database to lock and an old value to compare with
    // afterwards.
    RunOk({"set", "GEMS", "int", "12"});
    test::SqliteWriteLock lock(DataDir() / "prefs.sqlite3");
    // Without the lock the write below would succeed and the remaining checks would say nothing,
    // so the test stops here.
    ASSERT_TRUE(lock.Held());
    EXPECT_EQ(RunOk({"get", "GEMS"}), "12\n");
    Result set = Run({"set", "GEMS", "int", "5"});
    EXPECT_EQ(set.status, 1);
    EXPECT_THAT(set.err, HasSubstr("database is locked"));
    EXPECT_THAT(set.err, HasSubstr("nothing was changed: the store is locked"));
    EXPECT_EQ(RunOk({"get", "GEMS"}), "12\n");
}

}  // namespace
}  // namespace app
