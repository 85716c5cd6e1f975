#pragma once
// What the store holds for a protected value, built without the converters under test: the
// UTF-16LE bytes of ASCII text, and the Base64 of bytes encrypted under a key's cipher.

#include <string>
#include <string_view>

#include "framework/base64.h"
#include "framework/key_cipher.h"

namespace test {

inline std::string AsciiUtf16Le(std::string_view text) {
    std::string bytes;
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

/// The stored text of these plain bytes encrypted under `key`.
inline std::string Protect(std::string_view key, std::string_view plain) {
    return framework::EncodeBase64(framework::KeyCipher::ForKey(key).Encrypt(plain));
}

}  // namespace test
