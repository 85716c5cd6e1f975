// Protected preference values. The bytes go through each layer of the protected path on their
// own (Base64, UTF-16LE, AES-256-CBC under a key's cipher), with the round trips that must hold,
// and then into a real preference store in a scratch folder: as the raw stored value of a key and
// as the properly encrypted text of one, read back with FindInt, FindFloat, GetBool and
// GetDouble. A value that reads must write back and read again unchanged, and a value that
// doesn't read must be left in the store as it was.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/preference_store.h"
#include "framework/base64.h"
#include "framework/key_cipher.h"
#include "framework/protected_prefs.h"
#include "framework/utf16.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/test_engine.h"

namespace {

using framework::ProtectedPrefs;

constexpr const char* kKey = "COINS";
constexpr const char* kCopyKey = "best_score";

void CheckCodecs(std::string_view bytes) {
    const std::string encoded = framework::EncodeBase64(bytes);
    fuzz::Require(encoded.size() % 4 == 0, "Base64 text comes in groups of four");
    fuzz::Require(framework::DecodeBase64(encoded) == std::string(bytes),
                  "Base64 decodes what it encoded");
    if (std::optional<std::string> decoded = framework::DecodeBase64(bytes)) {
        fuzz::Require(decoded->size() <= bytes.size() / 4 * 3, "Base64 decodes to 3 bytes in 4");
        fuzz::Require(framework::DecodeBase64(framework::EncodeBase64(*decoded)) == decoded,
                      "decoded Base64 encodes and decodes to itself");
    }

    if (std::optional<std::string> utf16 = framework::Utf8ToUtf16Le(bytes)) {
        fuzz::Require(framework::Utf16LeToUtf8(*utf16) == std::string(bytes),
                      "UTF-8 to UTF-16LE and back gives the same text");
    }
    if (std::optional<std::string> utf8 = framework::Utf16LeToUtf8(bytes)) {
        fuzz::Require(framework::Utf8ToUtf16Le(*utf8) == std::string(bytes),
                      "UTF-16LE to UTF-8 and back gives the same bytes");
    }

    const framework::KeyCipher& cipher = framework::KeyCipher::ForKey(kKey);
    const std::string sealed = cipher.Encrypt(bytes);
    fuzz::Require(sealed.size() % 16 == 0 && sealed.size() > bytes.size(),
                  "encryption pads to whole blocks");
    fuzz::Require(cipher.Decrypt(sealed) == std::string(bytes), "decryption undoes encryption");
    if (std::optional<std::string> plain = cipher.Decrypt(bytes)) {
        fuzz::Require(cipher.Encrypt(*plain) == std::string(bytes),
                      "bytes that decrypt are what their plain bytes encrypt to");
    }
}

/// The store, its log and the binding, for the whole run.
struct Store {
    test::TempDir folder;
    engine::Log log;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::optional<ProtectedPrefs::Binding> binding;
    Store() {
        log.SetEchoToStderr(false);
        prefs = engine::PreferenceStore::Open(folder.Path(), log);
        binding.emplace(ProtectedPrefs::Bind(*prefs, log));
    }
};

/// Reads kKey every way the game does; what reads is written under kCopyKey and read again.
void CheckReads(engine::PreferenceStore& prefs, const std::string& stored) {
    if (std::optional<std::int32_t> value = ProtectedPrefs::FindInt(kKey)) {
        fuzz::Require(ProtectedPrefs::GetBool(kKey, false) == (*value == 1) &&
                          ProtectedPrefs::GetBool(kKey, true) == (*value == 1),
                      "a stored integer reads as true exactly when it is 1");
        ProtectedPrefs::SetInt(kCopyKey, *value);
        fuzz::Require(ProtectedPrefs::FindInt(kCopyKey) == value, "an integer reads back");
    } else {
        fuzz::Require(ProtectedPrefs::GetBool(kKey, true) && !ProtectedPrefs::GetBool(kKey, false),
                      "an unreadable boolean is the default");
    }
    if (std::optional<float> value = ProtectedPrefs::FindFloat(kKey)) {
        ProtectedPrefs::SetFloat(kCopyKey, *value);
        std::optional<float> again = ProtectedPrefs::FindFloat(kCopyKey);
        fuzz::Require(again && fuzz::SameBits(*again, *value), "a float reads back bit for bit");
    }
    const double fallback = -12345.5;
    const double number = ProtectedPrefs::GetDouble(kKey, fallback);
    if (!fuzz::SameBits(number, fallback)) {
        ProtectedPrefs::SetDouble(kCopyKey, number);
        fuzz::Require(fuzz::SameBits(ProtectedPrefs::GetDouble(kCopyKey, fallback), number),
                      "a double reads back bit for bit");
    }
    fuzz::Require(prefs.GetString(kKey, "(absent)") == stored,
                  "reading never changes the stored value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Store store;
    const std::string text(fuzz::AsText(data, size));
    CheckCodecs(text);

    // The bytes as the stored value itself.
    store.prefs->SetString(kKey, text);
    CheckReads(*store.prefs, text);

    // The bytes as the text a protected value decrypts to, stored as the game stores it.
    if (std::optional<std::string> utf16 = framework::Utf8ToUtf16Le(text)) {
        const std::string sealed =
            framework::EncodeBase64(framework::KeyCipher::ForKey(kKey).Encrypt(*utf16));
        store.prefs->SetString(kKey, sealed);
        CheckReads(*store.prefs, sealed);
    }
    return 0;
}
