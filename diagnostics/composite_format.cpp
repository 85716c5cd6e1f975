// The placeholder grammar follows the usual composite formatting: an index, an optional
// ",alignment" and an optional ":format", spaces allowed after the index and around the
// alignment. Errors name the whole format text, so a bad log call is easy to find.

#include "diagnostics/composite_format.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace Utility {

namespace detail {

// Without a precision, to_chars gives the shortest text that reads back as the same double,
// whatever the locale. That needs at most 24 characters, so the buffer can't run out. A float
// arrives widened: 0.1f comes out as 0.10000000149011612.
std::string ShortestNumber(double value) {
    std::array<char, 64> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace detail

namespace {

[[noreturn]] void Fail(std::string_view format, const std::string& reason) {
    throw std::invalid_argument("bad log format \"" + std::string(format) + "\": " + reason);
}

// Counts the bytes that don't continue a UTF-8 sequence (those not of the form 10xxxxxx), so "é",
// two bytes long, counts as one.
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// Expects digits without a sign, which is added after the padding and not counted: 5, negative,
// with three digits gives "-005". A precision left out arrives as -1 and pads nothing.
std::string ZeroPadded(std::string digits, bool negative, int minDigits) {
    if (static_cast<int>(digits.size()) < minDigits) {
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    return negative ? "-" + digits : digits;
}

std::string Fixed(double value, int decimals) {
    // The first call only measures. The second needs room for the terminating zero, which is then
    // dropped: 1.5 with two decimals takes five bytes and leaves "1.50".
    int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    text.pop_back();
    return text;
}

struct NumberFormat {
    char letter;
    int precision;  // -1 when left out
};

// The part must not be empty; both number renderers handle that case before calling. The digits
// have to be used up to the end, so "F2" gives 2 and "F" gives -1, while "F2x" throws.
NumberFormat ParseNumberFormat(std::string_view part) {
    NumberFormat parsed{static_cast<char>(part.front()), -1};
    std::string_view digits = part.substr(1);
    if (!digits.empty()) {
        int value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc{} || end != digits.data() + digits.size() || value > 99) {
            throw std::invalid_argument("format part \"" + std::string(part) +
                                        "\" has a bad precision");
        }
        parsed.precision = value;
    }
    return parsed;
}

[[noreturn]] void NotForNumbers(std::string_view part) {
    throw std::invalid_argument("format part \"" + std::string(part) +
                                "\" does not apply to this number");
}

// Also serves bool, char and enumerations, which FormatArg has already turned into text.
std::string RenderValue(const std::string& text, std::string_view /*formatPart*/) {
    return text;
}

std::string RenderValue(double value, std::string_view formatPart) {
    if (formatPart.empty()) {
        return detail::ShortestNumber(value);
    }
    const NumberFormat format = ParseNumberFormat(formatPart);
    if (format.letter != 'F' && format.letter != 'f') {
        NotForNumbers(formatPart);
    }
    return Fixed(value, format.precision < 0 ? 2 : format.precision);
}

template <typename Int>
std::string RenderValue(Int value, std::string_view formatPart) {
    if (formatPart.empty()) {
        return std::to_string(value);
    }
    const NumberFormat format = ParseNumberFormat(formatPart);
    // Arguments are widened to 64 bits first, so a negative number in hexadecimal shows its 64-bit
    // two's complement: -1 under "X" becomes sixteen F digits, even from an int.
    const auto bits = static_cast<std::uint64_t>(value);
    bool negative = false;
    if constexpr (std::is_signed_v<Int>) {
        negative = value < 0;
    }
    switch (format.letter) {
        case 'F':
        case 'f':
            return Fixed(static_cast<double>(value), format.precision < 0 ? 2 : format.precision);
        case 'D':
        case 'd':
            // Subtracting in unsigned arithmetic gives the magnitude of the smallest int64 too,
            // which has no positive counterpart to negate to.
            return ZeroPadded(std::to_string(negative ? 0 - bits : bits), negative,
                              format.precision);
        case 'X':
        case 'x': {
            // 64 bits take at most sixteen hexadecimal digits, so the result of to_chars needs no
            // error check.
            std::array<char, 17> buffer{};
            char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), bits, 16).ptr;
            std::string hex(buffer.data(), end);
            if (format.letter == 'X') {
                for (char& c : hex) {
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                }
            }
            return ZeroPadded(std::move(hex), false, format.precision);
        }
        default:
            NotForNumbers(formatPart);
    }
}

}  // namespace

std::string FormatArg::Render(std::string_view formatPart) const {
    return std::visit([&](const auto& v) { return RenderValue(v, formatPart); }, value_);
}

// Walks the format once with i as the shared cursor, which both lambdas advance. For "{0,6:F2}"
// and 3.14159 it reads index 0, width 6 and part "F2", renders "3.14" and puts two spaces before
// it.
std::string FormatComposite(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size());
    std::size_t i = 0;
    const std::size_t n = format.size();
    auto skipSpaces = [&] {
        while (i < n && format[i] == ' ') {
            ++i;
        }
    };
    auto readNumber = [&](const char* what) {
        const std::size_t start = i;
        while (i < n && std::isdigit(static_cast<unsigned char>(format[i]))) {
            ++i;
        }
        int value = 0;
        auto [end, error] = std::from_chars(format.data() + start, format.data() + i, value);
        // Catches both missing digits and a number too large for int, which from_chars reports as
        // an error.
        if (start == i || error != std::errc{} || end != format.data() + i) {
            Fail(format, std::string("expected ") + what + " at position " + std::to_string(start));
        }
        return value;
    };
    while (i < n) {
        const char c = format[i];
        if (c == '}') {
            // A placeholder's own closing brace is consumed below, so this sees only braces in
            // literal text: "{0}}}" gives the value followed by one "}".
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            Fail(format, "a lone '}' at position " + std::to_string(i));
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        const int index = readNumber("an argument index");
        skipSpaces();
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            skipSpaces();
            // The minus must stand directly before the digits, because readNumber accepts no space
            // or sign.
            const bool left = i < n && format[i] == '-';
            i += left ? 1 : 0;
            alignment = readNumber("an alignment");
            alignment = left ? -alignment : alignment;
            skipSpaces();
        }
        std::string_view formatPart;
        if (i < n && format[i] == ':') {
            const std::size_t start = ++i;
            // Stopping at '{' as well makes a nested placeholder such as "{0:D{1}}" fail as not
            // closed. Spaces stay in the part, so "F2 " is a bad precision.
            while (i < n && format[i] != '}' && format[i] != '{') {
                ++i;
            }
            formatPart = format.substr(start, i - start);
        }
        if (i >= n || format[i] != '}') {
            Fail(format, "a placeholder is not closed");
        }
        ++i;
        if (static_cast<std::size_t>(index) >= args.size()) {
            Fail(format, "placeholder {" + std::to_string(index) + "} has no argument (" +
                             std::to_string(args.size()) + " given)");
        }
        std::string text;
        // The renderers know only the format part; Fail throws again with the whole format text in
        // front of their reason.
        try {
            text = args[static_cast<std::size_t>(index)].Render(formatPart);
        } catch (const std::invalid_argument& error) {
            Fail(format, error.what());
        }
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        const std::size_t length = CharacterCount(text);
        // Text already as wide as the field is never cut. Width 4 turns "ab" into "  ab", and -4
        // into "ab  ".
        if (length < width) {
            text.insert(alignment < 0 ? text.size() : 0, width - length, ' ');
        }
        out += text;
    }
    return out;
}

}  // namespace Utility
