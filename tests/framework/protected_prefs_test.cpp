/*
 * Checks that integers and booleans written through ProtectedPrefs are stored as encrypted text
 * and read back unchanged, and that a value which can't be decoded yields the caller's default and
 * an error while staying stored. The fixture binds ProtectedPrefs to a new engine's store, so
 * tests can look at or replace the raw text behind its back. The binding's own rules are tested by
 * moving, releasing and renewing it. The last test exchanges values in both directions with a
 * Python key derivation and the openssl tool, where both are installed.
 */
#include "framework/protected_prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/prefs/preference_store.h"
#include "tests/framework/protected_text.h"
#include "tests/support/test_engine.h"

namespace framework {
namespace {

using engine::PreferenceStore;
using ::testing::HasSubstr;
using namespace std::string_literals;

using test::AsciiUtf16Le;
using test::Protect;

class ProtectedPrefsTest : public ::testing::Test {
protected:
    PreferenceStore& Store() { return engine_->GetPrefs(); }
    std::string Stored(std::string_view key) {
        std::optional<PreferenceStore::Entry> entry = Store().Find(key);
        // The marker contains characters outside the Base64 alphabet, so it can't be mistaken for
        // a stored cipher text.
        return entry ? entry->rawValue : "<absent>";
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const engine::LogLine& line : log_.Lines()) {
            if (line.kind == engine::LogKind::Error) {
                errors.push_back(line.message);
            }
        }
        return errors;
    }

    // Declaration order matters: the capture and the binding use the engine, and reverse
    // destruction ends them before it.
    test::TestEngine engine_;
    test::LogCapture log_{engine_->GetLog()};
    ProtectedPrefs::Binding binding_ = ProtectedPrefs::Bind(Store(), engine_->GetLog());
};

TEST_F(ProtectedPrefsTest, IntegersAndBooleansComeBackAsStored) {
    const std::int32_t values[] = {0,
                                   1,
                                   -1,
                                   42,
                                   1000,
                                   std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()};
    for (std::int32_t value : values) {
        ProtectedPrefs::SetInt("number", value);
        EXPECT_EQ(ProtectedPrefs::GetInt("number", 7), value);
        std::optional<PreferenceStore::Entry> entry = Store().Find("number");
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->kind, PreferenceStore::Kind::Text);
        // Expects the decimal digits as UTF-16LE, encrypted under the key's own cipher and then
        // Base64 encoded.
        EXPECT_EQ(entry->rawValue, Protect("number", AsciiUtf16Le(std::to_string(value))));
    }

    EXPECT_FALSE(ProtectedPrefs::HasKey("flag"));
    EXPECT_TRUE(ProtectedPrefs::GetBool("flag", true));
    EXPECT_FALSE(ProtectedPrefs::GetBool("flag", false));
    EXPECT_EQ(ProtectedPrefs::GetInt("flag", -5), -5);
    EXPECT_FALSE(Store().HasKey("flag")) << "a read wrote its default";
    ProtectedPrefs::SetBool("flag", true);
    EXPECT_TRUE(ProtectedPrefs::HasKey("flag"));
    // A boolean is stored as the integer 1 or 0, so either getter can read it.
    EXPECT_EQ(ProtectedPrefs::GetInt("flag", -5), 1);
    ProtectedPrefs::SetBool("flag", false);
    EXPECT_EQ(ProtectedPrefs::GetInt("flag", -5), 0);
    EXPECT_FALSE(ProtectedPrefs::GetBool("flag", true));

    // Only the integer 1 reads as true.
    const std::pair<std::int32_t, bool> booleans[] = {
        {1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto [stored, expected] : booleans) {
        ProtectedPrefs::SetInt("flag", stored);
        // The default is the opposite of the expected answer, so falling back to it would fail. A
        // stored 2 must read as false even when the default is true.
        EXPECT_EQ(ProtectedPrefs::GetBool("flag", !expected), expected) << stored;
    }
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_F(ProtectedPrefsTest, TextDependsOnlyOnKeyAndValueAndEveryReadGoesToTheStore) {
    ProtectedPrefs::SetInt("curr_item", 5);
    const std::string first = Stored("curr_item");
    ProtectedPrefs::SetInt("curr_item", 5);
    // Writing the same value again gives the same text, so nothing random enters the encryption.
    // The comparison with openssl at the end relies on this.
    EXPECT_EQ(Stored("curr_item"), first);
    ProtectedPrefs::SetInt("curr_theme", 5);
    EXPECT_NE(Stored("curr_theme"), first) << "two keys share one cipher";
    EXPECT_EQ(ProtectedPrefs::GetInt("curr_item", 0), 5);
    EXPECT_EQ(ProtectedPrefs::GetInt("curr_theme", 0), 5);

    // Another program changes or removes a value: the next read sees it.
    Store().SetString("curr_item", Protect("curr_item", AsciiUtf16Le("9")));
    EXPECT_EQ(ProtectedPrefs::GetInt("curr_item", 0), 9);
    Store().DeleteKey("curr_item");
    EXPECT_EQ(ProtectedPrefs::GetInt("curr_item", 3), 3);
}

TEST_F(ProtectedPrefsTest, UndecodableValuesReadAsDefaultAndStayStored) {
    struct Case {
        std::string stored;
        const char* problem;
    };
    const std::string key = "select_item";
    // The cases fail at successive stages: Base64, decryption, UTF-16, then the integer. Text
    // encrypted for another key fails to decrypt. "4\0" with "2" is 3 bytes, an odd count, and 3D
    // D8 is the high surrogate D83D with no low one after it. Those literals are split so that the
    // escape before the break doesn't swallow the digit after it. A byte order mark counts as a
    // character, and 2147483648 is one past the largest value.
    const Case cases[] = {
        {"not Base64!", "not valid Base64"},
        {"MTIz", "does not decrypt"},  // valid Base64, but 3 bytes are no cipher block
        {"", "does not decrypt"},
        {Protect("select_theme", AsciiUtf16Le("4")), "does not decrypt"},
        {Protect(key,
                 "4\0"
                 "2"s),
         "not UTF-16LE"},
        {Protect(key,
                 "\x3D\xD8"
                 "1\0"s),
         "not UTF-16LE"},
        {Protect(key, "42"), "not a 32-bit decimal integer"},  // UTF-8 "42" is the unit U+3234
        {Protect(key, ""), "not a 32-bit decimal integer"},
        {Protect(key, AsciiUtf16Le("12a")), "not a 32-bit decimal integer"},
        {Protect(key, AsciiUtf16Le(" 12")), "not a 32-bit decimal integer"},
        {Protect(key, AsciiUtf16Le("+12")), "not a 32-bit decimal integer"},
        {Protect(key, AsciiUtf16Le("1.0")), "not a 32-bit decimal integer"},
        {Protect(key, "\xFF\xFE" + AsciiUtf16Le("1")), "not a 32-bit decimal integer"},
        {Protect(key, AsciiUtf16Le("2147483648")), "not a 32-bit decimal integer"},
        {Protect(key, AsciiUtf16Le("-2147483649")), "not a 32-bit decimal integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Store().SetString(key, c.stored);
        const std::size_t errorsBefore = Errors().size();
        EXPECT_EQ(ProtectedPrefs::GetInt(key, 17), 17);
        EXPECT_TRUE(ProtectedPrefs::GetBool(key, true));
        EXPECT_EQ(ProtectedPrefs::FindInt(key), std::nullopt);
        // GetInt, GetBool and FindInt log one error each. This is an ASSERT because the checks
        // below call back() on the list, which must not be empty.
        ASSERT_EQ(Errors().size(), errorsBefore + 3);
        EXPECT_THAT(Errors().back(), HasSubstr("\"select_item\""));
        EXPECT_THAT(Errors().back(), HasSubstr(c.problem));
        EXPECT_EQ(Stored(key), c.stored) << "a failed read changed the stored value";
    }

    Store().SetInt(key, 1);  // a plain integer where encrypted text belongs
    EXPECT_EQ(ProtectedPrefs::GetInt(key, 17), 17);
    EXPECT_THAT(Errors().back(), HasSubstr("plain integer"));
    // The refused integer is still there for the store's own getter.
    EXPECT_EQ(Store().GetInt(key, 0), 1);
}

TEST_F(ProtectedPrefsTest, OneBindingAtATimeAndNoneMeansDefaults) {
    // The fixture already holds the binding, so a second one is refused rather than replacing it.
    EXPECT_THROW((void)ProtectedPrefs::Bind(Store(), engine_->GetLog()), std::logic_error);
    ProtectedPrefs::SetInt("kept", 4);

    // Moving hands the binding over without a gap: it stays bound, and from here moved is the
    // object that ends it.
    ProtectedPrefs::Binding moved = std::move(binding_);
    EXPECT_TRUE(ProtectedPrefs::IsBound());
    moved.Release();
    EXPECT_FALSE(ProtectedPrefs::IsBound());

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ProtectedPrefs::GetInt("kept", 8), 8);
    EXPECT_TRUE(ProtectedPrefs::GetBool("kept", true));
    EXPECT_FALSE(ProtectedPrefs::HasKey("kept"));
    ProtectedPrefs::SetInt("lost", 1);
    // Without a binding there is no engine log to write to, so the messages are expected on
    // standard error.
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(errors, HasSubstr("\"kept\": read with no preference store bound"));
    EXPECT_THAT(errors, HasSubstr("\"lost\": not written with no preference store bound"));
    EXPECT_FALSE(Store().HasKey("lost"));

    // Releasing left the stored values alone, so 4 is readable again once the same store is bound.
    binding_ = ProtectedPrefs::Bind(Store(), engine_->GetLog());
    EXPECT_EQ(ProtectedPrefs::GetInt("kept", 8), 4);
}

// ---- the same algorithm written independently: Python's hashlib and the openssl tool ----

/// Runs a shell command; its standard output when it exits with 0.
std::optional<std::string> RunShell(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    // pclose waits for the command and gives its exit status. On failure the output is dropped, so
    // a caller can't mistake partial output for a result.
    return pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

// Drops line ends a tool may add after its output, which would otherwise become part of the stored
// value.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

TEST_F(ProtectedPrefsTest, MatchesAnIndependentImplementation) {
    // The script needs hashlib and tomllib, so the import is tried first and the test is skipped
    // where it fails.
    if (!RunShell("command -v openssl >/dev/null && python3 -c 'import hashlib, tomllib'")) {
        GTEST_SKIP() << "needs the openssl tool and python3 (3.11 or later, for tomllib)";
    }
    const std::string key = "buy_item3";
    // The script gets the configuration file and the preference key, and prints the cipher key and
    // the IV as two hex words.
    std::optional<std::string> derived = RunShell("python3 '" MOTOFLIP_PROTECTED_PREFS_REFERENCE
                                                  "' '" MOTOFLIP_PROTECTED_PREFS_CONFIG "' " +
                                                  key);
    ASSERT_TRUE(derived) << "the reference derivation failed";
    std::istringstream words(*derived);
    std::string keyHex;
    std::string ivHex;
    words >> keyHex >> ivHex;
    // 64 hex digits are the 32 bytes of an AES-256 key, and 32 digits are the 16 bytes of a CBC
    // initialization vector.
    ASSERT_EQ(keyHex.size(), 64u);
    ASSERT_EQ(ivHex.size(), 32u);
    // -K and -iv pass the raw key and IV, so openssl derives nothing and adds no salt. -a with -A
    // reads and writes Base64 on a single line.
    const std::string cipher = "openssl enc -aes-256-cbc -a -A -K " + keyHex + " -iv " + ivHex;

    test::TempDir dir;
    // The value goes through a file because UTF-16LE text holds zero bytes, which a command
    // argument can't carry.
    const std::filesystem::path file = dir.Path() / "value";

    ProtectedPrefs::SetInt(key, -1234567);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // openssl opens the file.
    std::ofstream(file, std::ios::binary) << Stored(key);
    EXPECT_EQ(RunShell(cipher + " -d -in '" + file.string() + "'"), AsciiUtf16Le("-1234567"));

    // The other direction: openssl encrypts, and ProtectedPrefs must read the result.
    std::ofstream(file, std::ios::binary) << AsciiUtf16Le("2024");
    std::optional<std::string> encrypted = RunShell(cipher + " -in '" + file.string() + "'");
    ASSERT_TRUE(encrypted);
    Store().SetString(key, Trimmed(*encrypted));
    EXPECT_EQ(ProtectedPrefs::GetInt(key, 0), 2024);
    const std::string theirs = Stored(key);
    ProtectedPrefs::SetInt(key, 2024);
    // Encrypting the same number here must give openssl's text character for character, padding
    // included.
    EXPECT_EQ(Stored(key), theirs);
}

}  // namespace
}  // namespace framework
