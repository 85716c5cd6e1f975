#pragma once
// Conversions between UTF-8 text and UTF-16 little-endian bytes (no byte-order mark), the form in
// which protected preference values are encrypted. Both directions validate their input: a
// malformed sequence, an unpaired surrogate or an encoded surrogate gives nothing rather than a
// replacement character. Thread-safe (no state).

#include <optional>
#include <string>
#include <string_view>

namespace framework {

/// The UTF-16LE bytes of `utf8`, or nothing when it is not valid UTF-8 (overlong forms, surrogate
/// code points and values above U+10FFFF are invalid).
std::optional<std::string> Utf8ToUtf16Le(std::string_view utf8);

/// The UTF-8 text of UTF-16LE bytes, or nothing when the byte count is odd or a surrogate is
/// unpaired.
std::optional<std::string> Utf16LeToUtf8(std::string_view utf16le);

}  // namespace framework
