// Key derivation: the password is the MD5 digest, as 32 lower-case hexadecimal digits, of the key
// name's UTF-8 bytes followed by the salt number in decimal; PBKDF2-HMAC-SHA1 over that password
// with the 13-byte salt and 1000 iterations gives 48 bytes, the AES-256 key and then the vector.
// The cost is the 1000 iterations, which is why each key is derived only once.

#include "framework/key_cipher.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "framework/protected_prefs_config.h"

namespace framework {
namespace {

// Part of the stored format: with another count, each key name would derive a different key and
// vector, and values already saved would no longer decrypt.
constexpr int kIterations = 1000;

// Adds the oldest queued OpenSSL error to the message, if there is one, then empties the queue so
// that a later failure can't report a leftover reason from this one.
[[noreturn]] void Fail(std::string_view what) {
    std::string message(what);
    if (unsigned long code = ERR_get_error(); code != 0) {
        char reason[256];
        ERR_error_string_n(code, reason, sizeof reason);
        message += ": ";
        message += reason;
    }
    ERR_clear_error();
    throw std::runtime_error(message);
}

// Each digest byte gives two digits, high half first: 0xA7 becomes "a7". The digits themselves,
// not the raw digest, are the PBKDF2 password, so their case and order must stay as they are for
// stored values to remain readable.
std::string Password(std::string_view keyName) {
    const std::string input =
        std::string(keyName) + std::to_string(config::kProtectedPrefsSaltNumber);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &digestLength, EVP_md5(), nullptr) != 1) {
        Fail("MD5 digest failed");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < digestLength; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

// Lets the unique_ptr free the context on each way out, including the exception from Fail and the
// early return in Decrypt.
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

/// How many CacheBypass objects are alive.
int bypasses = 0;

}  // namespace

// A count rather than a flag, so bypasses may overlap: caching resumes only when the last one is
// destroyed.
KeyCipher::CacheBypass::CacheBypass() {
    ++bypasses;
}

KeyCipher::CacheBypass::~CacheBypass() {
    --bypasses;
}

// Map nodes don't move when others are added, which keeps earlier references valid. The
// transparent comparator lets find take the string_view without building a string. If derivation
// throws, nothing has been inserted, so the next call tries again.
const KeyCipher& KeyCipher::ForKey(std::string_view keyName) {
    if (bypasses > 0) {
        static std::optional<KeyCipher> fresh;
        // The constructor is private, so the cipher is built here and moved in. The single slot is
        // overwritten by each bypassed call; ciphers already in the map are left alone.
        fresh.emplace(KeyCipher(keyName));
        return *fresh;
    }
    static std::map<std::string, KeyCipher, std::less<>> ciphers;
    auto found = ciphers.find(keyName);
    if (found == ciphers.end()) {
        found = ciphers.emplace(std::string(keyName), KeyCipher(keyName)).first;
    }
    return found->second;
}

KeyCipher::KeyCipher(std::string_view keyName) {
    const std::string password = Password(keyName);
    const auto& salt = config::kProtectedPrefsSalt;
    std::array<unsigned char, 48> derived{};
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), kIterations, EVP_sha1(),
                          static_cast<int>(derived.size()), derived.data()) != 1) {
        Fail("PBKDF2 key derivation failed");
    }
    // The 48 bytes split into 0 to 31 for the key and 32 to 47 for the vector.
    std::copy(derived.begin(), derived.begin() + 32, key_.begin());
    std::copy(derived.begin() + 32, derived.end(), iv_.begin());
}

std::string KeyCipher::Encrypt(std::string_view plain) const {
    CipherContext context(EVP_CIPHER_CTX_new());
    // Padding adds 1 to 16 bytes, so 16 spare bytes are enough: 10 plain bytes become 16, and 16
    // become 32.
    std::string out(plain.size() + 16, '\0');
    int written = 0;
    int finalWritten = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key_.data(), iv_.data()) !=
            1 ||
        EVP_EncryptUpdate(context.get(), outBytes, &written, Bytes(plain),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), outBytes + written, &finalWritten) != 1) {
        Fail("AES-256-CBC encryption failed");
    }
    // For 20 plain bytes, the update writes 16 and the final call 16 more, so the 36-byte buffer
    // is cut to 32.
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return out;
}

std::optional<std::string> KeyCipher::Decrypt(std::string_view cipherBytes) const {
    // Padding makes even an empty plain text encrypt to one 16-byte block, so empty input can't
    // have come from Encrypt.
    if (cipherBytes.empty() || cipherBytes.size() % 16 != 0) {
        return std::nullopt;
    }
    CipherContext context(EVP_CIPHER_CTX_new());
    std::string out(cipherBytes.size(), '\0');
    int written = 0;
    int finalWritten = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key_.data(), iv_.data()) !=
            1 ||
        EVP_DecryptUpdate(context.get(), outBytes, &written, Bytes(cipherBytes),
                          static_cast<int>(cipherBytes.size())) != 1) {
        Fail("AES-256-CBC decryption failed");
    }
    // The update holds back the last block until its padding is checked here. Passing doesn't
    // prove that the key was right, as wrong bytes can look like valid padding by chance; the
    // caller still has to check the text.
    if (EVP_DecryptFinal_ex(context.get(), outBytes + written, &finalWritten) != 1) {
        ERR_clear_error();  // wrong padding: an expected outcome, not an OpenSSL fault
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return out;
}

}  // namespace framework
