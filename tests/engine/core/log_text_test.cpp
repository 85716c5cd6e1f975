#include <gtest/gtest.h>

#include <string>

#include "engine/log/log_text.h"

namespace {

TEST(LogTextTest, OutsideTextBecomesOnePrintableLineThatTellsEveryByte) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"welcome back, rider 42", "welcome back, rider 42"},
        {"欢迎回来 ✓ 🏍", "欢迎回来 ✓ 🏍"},
        {"ok\n[error] forged", "ok\\n[error] forged"},
        {"a\r\nb\tc", "a\\r\\nb\\tc"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
        {"del\x7f", "del\\x7F"},
        {"back\\slash\\n", "back\\\\slash\\\\n"},
        // Not UTF-8: a stray continuation byte, a cut sequence, an overlong slash, a surrogate,
        // a code point past U+10FFFF, a byte no sequence starts with.
        {"\x80", "\\x80"},
        {"cut \xe6\xac", "cut \\xE6\\xAC"},
        {"\xc0\xaf", "\\xC0\\xAF"},
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"\xff", "\\xFF"},
        // C1 controls, line and paragraph separators, bidirectional overrides.
        {"\xc2\x85next", "\\u0085next"},
        {"a\xe2\x80\xa8z\xe2\x80\xa9", "a\\u2028z\\u2029"},
        {"\xe2\x80\xaetxt.exe\xe2\x81\xa6", "\\u202Etxt.exe\\u2066"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::EscapeLogText(c.text), c.escaped) << c.escaped;
    }
}

}  // namespace
