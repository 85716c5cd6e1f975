/*
 * Checks the text that numbered placeholders produce with alignment and format parts, and the
 * errors for malformed formats and null C strings.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "diagnostics/composite_format.h"

namespace {

struct Gem {
    int id;
};
// Lets Format print a type of the caller's own through its stream operator.
std::ostream& operator<<(std::ostream& out, const Gem& gem) {
    return out << "Gem#" << gem.id;
}

enum class Colour { Red = 3 };

TEST(CompositeFormatTest, PlaceholdersAlignmentAndFormatParts) {
    using Utility::Format;
    struct Case {
        std::string got;
        std::string expected;
    };
    // Width counts characters, not bytes: the two Chinese characters in width 4 get two spaces. D3
    // counts digits without the sign, so -7 gives -007. 1.25 and 2.5 are exact ties in binary and
    // round to the even digit, 1.2 and 2.
    const Case cases[] = {
        {Format("{0} and {1}", 1, "a"), "1 and a"},
        {Format("{1}{0}{1}", 'x', std::string("y")), "yxy"},
        {Format("{{{0}}} {{}}", 5), "{5} {}"},
        {Format("[{0,5}]", "ab"), "[   ab]"},
        {Format("[{0,-5}]", "ab"), "[ab   ]"},
        {Format("[{0 , 4}]", "金币"), "[  金币]"},
        {Format("{0:D3} {1:D3} {2:d1}", 7, -7, 1234), "007 -007 1234"},
        {Format("{0:X} {0:x4} {1:X2}", 255, 10u), "FF 00ff 0A"},
        {Format("{0:F2} {1:F} {2:F0}", 3.14159, 2, 2.5f), "3.14 2.00 2"},
        {Format("[{0,6:F1}]", 1.25), "[   1.2]"},
        {Format("{0:whatever}", "text"), "text"},
        {Format("{0} {1} {2} {3}", 0.1, true, Colour::Red, Gem{9}), "0.1 true 3 Gem#9"},
        {Format("{0}", -9000000000LL), "-9000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(CompositeFormatTest, MalformedFormatsNameTheFormatInTheError) {
    // Each is used with one floating-point argument, for which D is no format part.
    const char* formats[] = {"{0", "{x}", "a } b", "{0,}", "{0:D2", "{1}", "{0:Q}", "{0:D}"};
    for (const char* format : formats) {
        try {
            Utility::Format(format, 2.5);
            ADD_FAILURE() << "no error for " << format;
        } catch (const std::invalid_argument& error) {
            // The message must quote the whole format, so that a bad one can be found from the
            // error alone.
            EXPECT_NE(std::string(error.what()).find(format), std::string::npos) << error.what();
        }
    }
}

TEST(CompositeFormatTest, MissingCStringIsAnError) {
    // A typed null pointer and a bare nullptr are different argument types, so both are tried.
    EXPECT_THROW(Utility::TextForm(static_cast<const char*>(nullptr)), std::invalid_argument);
    EXPECT_THROW(Utility::TextForm(nullptr), std::invalid_argument);
}

}  // namespace
