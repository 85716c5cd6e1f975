#pragma once
// The AES-256-CBC key and initialisation vector of one protected preference key, and encryption
// with them. Both depend only on the key name and the build's two fixed values, so the same plain
// bytes under the same key always give the same cipher bytes.
//
// ForKey derives once per key name for the life of the process and keeps only the derived key
// and vector; each Encrypt / Decrypt sets up a fresh OpenSSL context. Main thread only: the cache
// takes no lock. CacheBypass lets a benchmark measure what the cache saves.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

class KeyCipher {
public:
    /// The cipher of `keyName`, derived on first use. The reference stays valid until the
    /// process ends (under a CacheBypass: until the next ForKey).
    static const KeyCipher& ForKey(std::string_view keyName);

    /// While one lives, ForKey derives the cipher again on every call and keeps nothing: the
    /// cost every protected read would have without the cache. For measurements only.
    class [[nodiscard]] CacheBypass {
    public:
        CacheBypass();
        ~CacheBypass();
        CacheBypass(const CacheBypass&) = delete;
        CacheBypass& operator=(const CacheBypass&) = delete;
    };

    /// AES-256-CBC with PKCS#7 padding.
    std::string Encrypt(std::string_view plain) const;
    /// The plain bytes, or nothing when `cipherBytes` is not a whole number of blocks or its
    /// padding is wrong (as when it was encrypted under another key).
    std::optional<std::string> Decrypt(std::string_view cipherBytes) const;

private:
    explicit KeyCipher(std::string_view keyName);

    std::array<unsigned char, 32> key_{};
    std::array<unsigned char, 16> iv_{};
};

}  // namespace framework
