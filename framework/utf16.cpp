// The standard library's converters (std::codecvt_utf8_utf16 and friends) are deprecated, and
// none of our libraries offers a strict UTF-16LE converter without pulling SDL into the framework,
// so the two directions are written out here.

#include "framework/utf16.h"

#include <cstdint>

#include "engine/text/utf8.h"

namespace framework {
namespace {

void AppendUnit(std::string& out, std::uint16_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

/// Decodes the code point starting at utf8[i] and advances i past it; nothing when malformed.
std::optional<char32_t> NextCodePoint(std::string_view utf8, std::size_t& i) {
    const std::optional<engine::Utf8Sequence> sequence = engine::DecodeUtf8(utf8, i);
    if (!sequence) {
        return std::nullopt;
    }
    i += sequence->length;
    return sequence->codePoint;
}

}  // namespace

std::optional<std::string> Utf8ToUtf16Le(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 2);
    for (std::size_t i = 0; i < utf8.size();) {
        std::optional<char32_t> c = NextCodePoint(utf8, i);
        if (!c) {
            return std::nullopt;
        }
        if (*c < 0x10000) {
            AppendUnit(out, static_cast<std::uint16_t>(*c));
        } else {
            const char32_t offset = *c - 0x10000;
            AppendUnit(out, static_cast<std::uint16_t>(0xD800 + (offset >> 10)));
            AppendUnit(out, static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF)));
        }
    }
    return out;
}

std::optional<std::string> Utf16LeToUtf8(std::string_view utf16le) {
    if (utf16le.size() % 2 != 0) {
        return std::nullopt;
    }
    auto unitAt = [&](std::size_t i) -> char32_t {
        return static_cast<unsigned char>(utf16le[i]) |
               (static_cast<unsigned char>(utf16le[i + 1]) << 8);
    };
    std::string out;
    out.reserve(utf16le.size() / 2);
    for (std::size_t i = 0; i < utf16le.size(); i += 2) {
        char32_t unit = unitAt(i);
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return std::nullopt;  // a low surrogate with no high one before it
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            i += 2;
            if (i >= utf16le.size()) {
                return std::nullopt;
            }
            char32_t low = unitAt(i);
            if (low < 0xDC00 || low > 0xDFFF) {
                return std::nullopt;
            }
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, unit);
    }
    return out;
}

}  // namespace framework
