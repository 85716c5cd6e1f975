#include <gtest/gtest.h>

#include <string>

#include "framework/base64.h"
#include "framework/utf16.h"

namespace framework {
namespace {

using namespace std::string_literals;

TEST(Utf16Test, ConvertsBothWays) {
    struct Case {
        std::string utf8;
        std::string utf16le;
    };
    const Case cases[] = {
        {"", ""},
        {"-2147483648",
         "-\0"
         "2\0"
         "1\0"
         "4\0"
         "7\0"
         "4\0"
         "8\0"
         "3\0"
         "6\0"
         "4\0"
         "8\0"s},
        {"\xC3\xA9", "\xE9\x00"s},                  // U+00E9, two UTF-8 bytes
        {"\xE4\xB8\xAD", "\x2D\x4E"s},              // U+4E2D, three
        {"\xEF\xBF\xBF", "\xFF\xFF"s},              // U+FFFF, the last unit below the pairs
        {"\xF0\x9F\x98\x80", "\x3D\xD8\x00\xDE"s},  // U+1F600, a surrogate pair
        {"\xF4\x8F\xBF\xBF", "\xFF\xDB\xFF\xDF"s},  // U+10FFFF, the last code point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToUtf16Le(c.utf8), c.utf16le);
        EXPECT_EQ(Utf16LeToUtf8(c.utf16le), c.utf8);
    }
}

TEST(Utf16Test, RefusesMalformedInput) {
    const std::string badUtf8[] = {
        "\x80",              // continuation byte without a lead
        "\xC3",              // cut short
        "\xE4\xB8",          // cut short
        "\xE4\x41\xAD",      // a lead followed by a plain byte
        "\xC0\x80",          // overlong NUL
        "\xE0\x80\xAF",      // overlong "/"
        "\xED\xA0\x80",      // a surrogate code point
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xFF",
    };
    for (const std::string& text : badUtf8) {
        EXPECT_EQ(Utf8ToUtf16Le("1" + text), std::nullopt) << testing::PrintToString(text);
    }
    const std::string badUtf16[] = {
        "1"s,            // odd byte count
        "1\0\x3D\xD8"s,  // high surrogate at the end
        "\x3D\xD8"
        "1\0"s,               // high surrogate followed by a plain unit
        "\x3D\xD8\x3D\xD8"s,  // two high surrogates
        "\x00\xDE"
        "1\0"s,  // low surrogate first
    };
    for (const std::string& bytes : badUtf16) {
        EXPECT_EQ(Utf16LeToUtf8(bytes), std::nullopt) << testing::PrintToString(bytes);
    }
}

TEST(Base64Test, StandardAlphabetWithPaddingOnOneLine) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},          {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"},   {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xBF"s, "+/+/"},
        {"\0\0"s, "AAA="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeBase64(c.bytes), c.text);
        EXPECT_EQ(DecodeBase64(c.text), c.bytes) << c.text;
    }
    const std::string long_(200, 'x');
    const std::string text = EncodeBase64(long_);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(DecodeBase64(text), long_);
}

TEST(Base64Test, RefusesAnythingElse) {
    const char* bad[] = {"Zg",   "Zg=",   "Zm9vY", "Z===", "====", "Zm9v\n",
                         " Zm9", "Zm9v ", "Zm-v",  "Zm_v", "Zm=v", "Zg==Zg=="};
    for (const char* text : bad) {
        EXPECT_EQ(DecodeBase64(text), std::nullopt) << text;
    }
    EXPECT_EQ(DecodeBase64("Zm9v\0Zm9"s), std::nullopt);  // a NUL inside
}

}  // namespace
}  // namespace framework
