// A read decodes in four steps (Base64, decryption, UTF-16LE, decimal integer); the first that
// fails names the problem in the error line. A failed read never writes: the stored text stays
// for whoever can make sense of it, and the caller gets its default.

#include "framework/protected_prefs.h"

#include <charconv>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/base64.h"
#include "framework/key_cipher.h"
#include "framework/utf16.h"

namespace framework {
namespace {

using engine::PreferenceStore;

engine::PreferenceStore* boundStore = nullptr;
engine::Log* boundLog = nullptr;

void ReportError(const std::string& message) {
    if (boundLog != nullptr) {
        boundLog->Error(message);
    } else {
        std::cerr << message << '\n';
    }
}

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

/// The store, or nothing (with an error line) when none is bound.
PreferenceStore* StoreFor(std::string_view key, std::string_view what) {
    if (boundStore == nullptr) {
        ReportError("Protected preference " + Quoted(key) + ": " + std::string(what) +
                    " with no preference store bound");
    }
    return boundStore;
}

struct Decoded {
    std::optional<std::int32_t> value;
    std::string_view problem;
};

Decoded Decode(std::string_view key, const PreferenceStore::Entry& entry) {
    switch (entry.kind) {
        case PreferenceStore::Kind::Int:
            return {std::nullopt, "it holds a plain integer, not encrypted text"};
        case PreferenceStore::Kind::Float:
            return {std::nullopt, "it holds a plain float, not encrypted text"};
        case PreferenceStore::Kind::Text:
            break;
    }
    std::optional<std::string> cipherBytes = DecodeBase64(entry.rawValue);
    if (!cipherBytes) {
        return {std::nullopt, "the stored text is not valid Base64"};
    }
    std::optional<std::string> plain = KeyCipher::ForKey(key).Decrypt(*cipherBytes);
    if (!plain) {
        return {std::nullopt, "it does not decrypt with this key"};
    }
    std::optional<std::string> text = Utf16LeToUtf8(*plain);
    if (!text) {
        return {std::nullopt, "the decrypted bytes are not UTF-16LE text"};
    }
    std::int32_t value = 0;
    const char* end = text->data() + text->size();
    auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || stop != end) {
        return {std::nullopt, "the decrypted text is not a 32-bit decimal integer"};
    }
    return {value, {}};
}

}  // namespace

ProtectedPrefs::Binding::Binding(Binding&& other) noexcept
    : active_(std::exchange(other.active_, false)) {}

ProtectedPrefs::Binding& ProtectedPrefs::Binding::operator=(Binding&& other) noexcept {
    if (this != &other) {
        Release();
        active_ = std::exchange(other.active_, false);
    }
    return *this;
}

ProtectedPrefs::Binding::~Binding() {
    Release();
}

void ProtectedPrefs::Binding::Release() {
    if (active_) {
        boundStore = nullptr;
        boundLog = nullptr;
        active_ = false;
    }
}

ProtectedPrefs::Binding ProtectedPrefs::Bind(engine::PreferenceStore& store, engine::Log& log) {
    if (boundStore != nullptr) {
        throw std::logic_error("ProtectedPrefs::Bind: a preference store is already bound");
    }
    boundStore = &store;
    boundLog = &log;
    Binding binding;
    binding.active_ = true;
    return binding;
}

bool ProtectedPrefs::IsBound() {
    return boundStore != nullptr;
}

bool ProtectedPrefs::HasKey(std::string_view key) {
    PreferenceStore* store = StoreFor(key, "looked up");
    return store != nullptr && store->HasKey(key);
}

std::int32_t ProtectedPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return FindInt(key).value_or(defaultValue);
}

std::optional<std::int32_t> ProtectedPrefs::FindInt(std::string_view key) {
    PreferenceStore* store = StoreFor(key, "read");
    if (store == nullptr) {
        return std::nullopt;
    }
    std::optional<PreferenceStore::Entry> entry = store->Find(key);
    if (!entry) {
        return std::nullopt;
    }
    Decoded decoded = Decode(key, *entry);
    if (!decoded.value) {
        ReportError("Protected preference " + Quoted(key) + " can't be read: " +
                    std::string(decoded.problem) + "; the stored value is left as it is");
    }
    return decoded.value;
}

void ProtectedPrefs::SetInt(std::string_view key, std::int32_t value) {
    PreferenceStore* store = StoreFor(key, "not written");
    if (store == nullptr) {
        return;
    }
    // A decimal text is ASCII, always valid UTF-8.
    const std::string utf16 = *Utf8ToUtf16Le(std::to_string(value));
    store->SetString(key, EncodeBase64(KeyCipher::ForKey(key).Encrypt(utf16)));
}

bool ProtectedPrefs::GetBool(std::string_view key, bool defaultValue) {
    std::optional<std::int32_t> value = FindInt(key);
    return value ? *value == 1 : defaultValue;
}

void ProtectedPrefs::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

}  // namespace framework
