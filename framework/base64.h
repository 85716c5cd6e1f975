#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks), the text form of protected
// preference values. Thread-safe (no state).

#include <optional>
#include <string>
#include <string_view>

namespace framework {

std::string EncodeBase64(std::string_view bytes);

/// The bytes of a Base64 text, or nothing when it is not strictly that form: a length that is a
/// multiple of four, only the standard alphabet, "=" only as one or two final characters, no
/// whitespace or line breaks. The empty text decodes to no bytes.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace framework
