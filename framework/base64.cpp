// OpenSSL's block functions do the coding; DecodeBase64 checks the form first because
// EVP_DecodeBlock skips whitespace and counts the padding as zero bytes.

#include "framework/base64.h"

#include <openssl/evp.h>

namespace framework {
namespace {

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    // Each started group of three bytes takes four characters: 4 bytes give 4 * (6 / 3) = 8, and
    // none give 0.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    // EVP_EncodeBlock also writes a NUL after the text; it lands on the string's own terminator,
    // so the size needs no extra byte.
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), Bytes(bytes),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    // Stops at two, so a third "=" stays in the part checked below and is refused there: "A==="
    // fails on its second character.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsAlphabet(text[i])) {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::string();
    }
    std::string bytes(3 * (text.size() / 4), '\0');
    const int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()), Bytes(text),
                                        static_cast<int>(text.size()));
    if (decoded < 0) {
        return std::nullopt;
    }
    // The count includes a zero byte for each "=": "TQ==" decodes to 3, and taking off 2 leaves
    // the single real byte.
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return bytes;
}

}  // namespace framework
