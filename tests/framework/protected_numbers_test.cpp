// Floats on the protected path and doubles as plain text.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/prefs/preference_store.h"
#include "framework/protected_prefs.h"
#include "tests/framework/protected_text.h"
#include "tests/support/test_engine.h"

namespace framework {
namespace {

using engine::PreferenceStore;
using ::testing::HasSubstr;

using test::AsciiUtf16Le;
using test::Protect;

// Each test starts from a new engine whose preference store is bound to ProtectedPrefs. A test
// either writes through ProtectedPrefs and inspects the raw entry with Stored, or plants raw text
// in Store and reads it back through ProtectedPrefs, so writing and reading are pinned separately.
// Failed reads are judged by the errors the log capture has collected so far. The engine is
// declared first because the capture and the binding are built from it and must be destroyed
// before it.
class ProtectedNumbersTest : public ::testing::Test {
protected:
    PreferenceStore& Store() { return engine_->GetPrefs(); }
    PreferenceStore::Entry Stored(std::string_view key) {
        // A missing key yields an entry of kind Int, so a test that expects stored text fails on
        // the kind instead of dereferencing an empty optional.
        std::optional<PreferenceStore::Entry> entry = Store().Find(key);
        return entry ? *entry : PreferenceStore::Entry{"<absent>", PreferenceStore::Kind::Int, ""};
    }
    std::string LastError() const {
        // Walks backwards to find the newest error, skipping lines of other kinds logged after it.
        for (auto it = log_.Lines().rbegin(); it != log_.Lines().rend(); ++it) {
            if (it->kind == engine::LogKind::Error) {
                return it->message;
            }
        }
        return "";
    }
    std::size_t ErrorCount() const {
        std::size_t count = 0;
        for (const engine::LogLine& line : log_.Lines()) {
            count += line.kind == engine::LogKind::Error ? 1 : 0;
        }
        return count;
    }

    test::TestEngine engine_;
    test::LogCapture log_{engine_->GetLog()};
    ProtectedPrefs::Binding binding_ = ProtectedPrefs::Bind(Store(), engine_->GetLog());
};

TEST_F(ProtectedNumbersTest, FloatsAreEncryptedShortestTextAndComeBackBitForBit) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {-1234.5677f, "-1234.5677"},
        {1e-10f, "1e-10"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ProtectedPrefs::SetFloat("speed", c.value);
        const PreferenceStore::Entry entry = Stored("speed");
        EXPECT_EQ(entry.kind, PreferenceStore::Kind::Text);
        // The expected text is encrypted here from the literal, so this pins the exact digits as
        // well as the cipher and the encoding.
        EXPECT_EQ(entry.rawValue, Protect("speed", AsciiUtf16Le(c.text)));
        // Compares bits because 0.0f == -0.0f would hide a lost sign. The default of 9 matches no
        // case, so a read that fell back to it fails too.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ProtectedPrefs::GetFloat("speed", 9.0f)),
                  std::bit_cast<std::uint32_t>(c.value));
    }
    // NaN compares unequal even to itself, so only its being NaN is checked, not its bits or text.
    ProtectedPrefs::SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(ProtectedPrefs::GetFloat("speed", 9.0f)));

    EXPECT_EQ(ProtectedPrefs::GetFloat("absent", 2.5f), 2.5f);
    // Reading an absent key must return the default without storing it.
    EXPECT_FALSE(Store().HasKey("absent"));
    // An integer's text is also a float's.
    ProtectedPrefs::SetInt("speed", 12);
    EXPECT_EQ(ProtectedPrefs::GetFloat("speed", 9.0f), 12.0f);
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(ProtectedNumbersTest, AFloatTextInAnotherFormatReadsAsDefaultAndStays) {
    // What a device writing with a decimal comma would have stored.
    const char* texts[] = {"1,5", "1.5f", " 1.5", "", "0x1p3"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The text is encrypted correctly under the right key, so decryption succeeds and only the
        // number parsing can reject it.
        Store().SetString("speed", Protect("speed", AsciiUtf16Le(text)));
        const std::string stored = Stored("speed").rawValue;
        const std::size_t errors = ErrorCount();
        EXPECT_EQ(ProtectedPrefs::GetFloat("speed", 9.0f), 9.0f);
        EXPECT_EQ(ProtectedPrefs::FindFloat("speed"), std::nullopt);
        // GetFloat and FindFloat each log one error, hence two more per text.
        EXPECT_EQ(ErrorCount(), errors + 2);
        EXPECT_THAT(LastError(), HasSubstr("\"speed\""));
        EXPECT_THAT(LastError(), HasSubstr("not a float"));
        EXPECT_EQ(Stored("speed").rawValue, stored);
    }
    Store().SetFloat("speed", 1.5f);  // the host's own float kind is not the protected form
    EXPECT_EQ(ProtectedPrefs::GetFloat("speed", 9.0f), 9.0f);
    EXPECT_THAT(LastError(), HasSubstr("plain float"));
}

TEST_F(ProtectedNumbersTest, DoublesArePlainExactText) {
    struct Case {
        double value;
        const char* text;
    };
    // The text is the shortest that reads back to the same double: 0.1 + 0.2 needs 17 digits.
    // Doubles near 123456789012345678 lie 16 apart, so that literal is already 123456789012345680
    // when stored.
    const Case cases[] = {
        {0.1, "0.1"},       {0.1 + 0.2, "0.30000000000000004"},
        {-2.5, "-2.5"},     {1e300, "1e+300"},
        {5e-324, "5e-324"}, {123456789012345678.0, "123456789012345680"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ProtectedPrefs::SetDouble("distance", c.value);
        const PreferenceStore::Entry entry = Stored("distance");
        EXPECT_EQ(entry.kind, PreferenceStore::Kind::Text);
        // Unlike a float, the raw value is the number itself, with no cipher or Base64 around it.
        EXPECT_EQ(entry.rawValue, c.text);
        EXPECT_EQ(ProtectedPrefs::GetDouble("distance", 7.0), c.value);
    }
    EXPECT_EQ(ProtectedPrefs::GetDouble("absent", 7.0), 7.0);
    Store().SetString("distance", "");
    EXPECT_EQ(ProtectedPrefs::GetDouble("distance", 7.0), 0.0);
    // Must stay ahead of the malformed values below, which do log errors.
    EXPECT_EQ(ErrorCount(), 0u);

    Store().SetString("distance", "1,5");
    EXPECT_EQ(ProtectedPrefs::GetDouble("distance", 7.0), 7.0);
    EXPECT_THAT(LastError(), HasSubstr("\"distance\""));
    EXPECT_EQ(Stored("distance").rawValue, "1,5");
    // An entry of the integer kind is refused even though its value would fit a double.
    Store().SetInt("distance", 3);
    EXPECT_EQ(ProtectedPrefs::GetDouble("distance", 7.0), 7.0);
    EXPECT_THAT(LastError(), HasSubstr("plain number"));
}

}  // namespace
}  // namespace framework
