#pragma once
// Strict UTF-8 decoding, one code point at a time, for code that has to look at the characters of
// a text: log escaping, UTF-16 conversion, line breaking. Thread-safe (no state).

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

struct Utf8Sequence {
    char32_t codePoint = 0;
    std::size_t length = 0;  ///< bytes, 1 to 4
};

/// The well-formed UTF-8 sequence that starts at text[at] (at < text.size()), or nothing when the
/// bytes there are not one: a stray or missing continuation byte, a sequence cut short by the end
/// of the text, an overlong form, a surrogate, or a value above U+10FFFF.
std::optional<Utf8Sequence> DecodeUtf8(std::string_view text, std::size_t at);

}  // namespace engine
