/*
 * Walks the input one UTF-8 sequence at a time, copying what is printable and escaping the rest; a
 * byte that fails to decode is escaped alone.
 */
#include "engine/log/log_text.h"

#include <cstdio>

#include "engine/text/utf8.h"

namespace engine {
namespace {

/// Code points above U+007F that change how a line reads rather than showing a glyph.
bool IsInvisibleControl(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void AppendHex(std::string& out, const char* format, unsigned value) {
    char buffer[16];  // room for any unsigned value, so the text is never cut
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

}  // namespace

std::string EscapeLogText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Utf8Sequence> sequence = DecodeUtf8(text, i);
        if (!sequence) {
            // The cast prevents sign extension where char is signed: byte 0xFF gives \xFF, not
            // \xFFFFFFFF.
            AppendHex(out, "\\x%02X", static_cast<unsigned char>(text[i]));
            // Skips just this byte, so a valid sequence right after it still decodes.
            ++i;
            continue;
        }
        const char32_t c = sequence->codePoint;
        const std::size_t length = sequence->length;
        // Doubled so that a typed backslash and n stay distinct from an escaped line break.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            AppendHex(out, "\\x%02X", static_cast<unsigned>(c));
        } else if (IsInvisibleControl(c)) {
            // Four digits suffice: the highest code point matched is U+2069.
            AppendHex(out, "\\u%04X", static_cast<unsigned>(c));
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

}  // namespace engine
