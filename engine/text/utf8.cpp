/*
 * Decodes a single code point: the lead byte gives the length, the first payload bits and the
 * smallest value allowed for that length, and the result is range-checked once complete.
 */
#include "engine/text/utf8.h"

namespace engine {

std::optional<Utf8Sequence> DecodeUtf8(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;  // below this the form is overlong
    if (lead < 0x80) {
        return Utf8Sequence{lead, 1};
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    // Since at < text.size(), the subtraction cannot wrap.
    if (text.size() - at < length) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The bytes C0 80 yield 0, below 0x80, and are refused as overlong.
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::nullopt;
    }
    return Utf8Sequence{codePoint, length};
}

}  // namespace engine
