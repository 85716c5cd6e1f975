// A read decodes in four steps (Base64, decryption, UTF-16LE, number text); the first that fails
// names the problem in the error line. A failed read never writes: the stored text stays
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

// Neither pointer owns its object. Bind sets both and Release clears both, so a null store also
// means that no log is bound.
engine::PreferenceStore* boundStore = nullptr;
engine::Log* boundLog = nullptr;

// Falls back to stderr because the calls made while nothing is bound are among those that need to
// report.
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
    // `what` completes the sentence, as in: Protected preference "coins": read with no preference
    // store bound.
    if (boundStore == nullptr) {
        ReportError("Protected preference " + Quoted(key) + ": " + std::string(what) +
                    " with no preference store bound");
    }
    return boundStore;
}

/// The decrypted text under a key, or the first of the decoding steps that failed.
struct Decrypted {
    // When text is set, problem is empty. Otherwise problem views a string literal, so it stays
    // valid after Decrypt returns.
    std::optional<std::string> text;
    std::string_view problem;
};

// The kind is checked first because only text entries can hold an encrypted value; a plain number
// under the key is reported, not converted.
Decrypted Decrypt(std::string_view key, const PreferenceStore::Entry& entry) {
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
    // The key name also selects the cipher, so a value copied from one key to another is not
    // expected to decode.
    std::optional<std::string> plain = KeyCipher::ForKey(key).Decrypt(*cipherBytes);
    if (!plain) {
        return {std::nullopt, "it does not decrypt with this key"};
    }
    std::optional<std::string> text = Utf16LeToUtf8(*plain);
    if (!text) {
        return {std::nullopt, "the decrypted bytes are not UTF-16LE text"};
    }
    return {std::move(text), {}};
}

/// The number spelt by the whole of `text` (no sign "+", no blanks).
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use, so "12abc" parses as 12 and is
    // rejected only by the end check. Empty text and, for a 32-bit integer, "2147483648" are
    // rejected through the error code.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

/// The shortest text that reads back as the same value; never depends on the locale.
template <typename T>
std::string ExactText(T value) {
    // 64 characters hold any value used here: a 32-bit integer needs at most 11 and the shortest
    // form of a double at most 24, so the conversion can't run out of room.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

void ReportUnreadable(std::string_view key, std::string_view problem) {
    ReportError("Protected preference " + Quoted(key) + " can't be read: " + std::string(problem) +
                "; the stored value is left as it is");
}

/// A protected value of type T, or nothing (with an error line when the key holds something
/// else). `what` names the expected text in the error line.
template <typename T>
std::optional<T> FindProtected(std::string_view key, std::string_view what) {
    PreferenceStore* store = StoreFor(key, "read");
    if (store == nullptr) {
        return std::nullopt;
    }
    std::optional<PreferenceStore::Entry> entry = store->Find(key);
    // An absent key is a normal case and gives nothing without an error line, unlike a value that
    // fails to decode.
    if (!entry) {
        return std::nullopt;
    }
    Decrypted decrypted = Decrypt(key, *entry);
    if (!decrypted.text) {
        ReportUnreadable(key, decrypted.problem);
        return std::nullopt;
    }
    std::optional<T> value = ParseWhole<T>(*decrypted.text);
    if (!value) {
        ReportUnreadable(key, "the decrypted text is not " + std::string(what));
    }
    return value;
}

// Runs the read steps in reverse: the number 7 becomes "7", then 2 bytes of UTF-16LE, then one
// 16-byte cipher block, then Base64. With no store bound, the value is dropped after the error
// line.
void StoreProtected(std::string_view key, const std::string& text) {
    PreferenceStore* store = StoreFor(key, "not written");
    if (store == nullptr) {
        return;
    }
    // Number texts are ASCII, always valid UTF-8.
    const std::string utf16 = *Utf8ToUtf16Le(text);
    store->SetString(key, EncodeBase64(KeyCipher::ForKey(key).Encrypt(utf16)));
}

}  // namespace

// Clearing the source's flag leaves one active binding, so destroying the moved-from object
// doesn't unbind the store.
ProtectedPrefs::Binding::Binding(Binding&& other) noexcept
    : active_(std::exchange(other.active_, false)) {}

ProtectedPrefs::Binding& ProtectedPrefs::Binding::operator=(Binding&& other) noexcept {
    if (this != &other) {
        // Gives up this object's own binding before taking over the other's. To replace an active
        // binding, call Release before Bind: in a plain assignment Bind runs first and throws, as
        // the old store is still bound.
        Release();
        active_ = std::exchange(other.active_, false);
    }
    return *this;
}

ProtectedPrefs::Binding::~Binding() {
    Release();
}

void ProtectedPrefs::Binding::Release() {
    // The flag makes a second call do nothing, and keeps an inactive binding from clearing a store
    // that another one holds.
    if (active_) {
        boundStore = nullptr;
        boundLog = nullptr;
        active_ = false;
    }
}

ProtectedPrefs::Binding ProtectedPrefs::Bind(engine::PreferenceStore& store, engine::Log& log) {
    // Checked before anything is changed, so a refused call leaves the existing binding and its
    // log in place.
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

// Looks only for an entry and decodes nothing, so a key can be present here and still read as the
// default in GetInt. Unbound, it gives false with an error line.
bool ProtectedPrefs::HasKey(std::string_view key) {
    PreferenceStore* store = StoreFor(key, "looked up");
    return store != nullptr && store->HasKey(key);
}

std::int32_t ProtectedPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return FindInt(key).value_or(defaultValue);
}

std::optional<std::int32_t> ProtectedPrefs::FindInt(std::string_view key) {
    return FindProtected<std::int32_t>(key, "a 32-bit decimal integer");
}

void ProtectedPrefs::SetInt(std::string_view key, std::int32_t value) {
    StoreProtected(key, ExactText(value));
}

bool ProtectedPrefs::GetBool(std::string_view key, bool defaultValue) {
    std::optional<std::int32_t> value = FindInt(key);
    // The default applies only when no integer could be read: a stored 2 gives false even if the
    // default is true.
    return value ? *value == 1 : defaultValue;
}

void ProtectedPrefs::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

void ProtectedPrefs::Save() {
    if (boundStore == nullptr) {
        ReportError("Protected preferences: not saved, no preference store bound");
        return;
    }
    boundStore->Save();
}

float ProtectedPrefs::GetFloat(std::string_view key, float defaultValue) {
    return FindFloat(key).value_or(defaultValue);
}

std::optional<float> ProtectedPrefs::FindFloat(std::string_view key) {
    return FindProtected<float>(key, "a float");
}

void ProtectedPrefs::SetFloat(std::string_view key, float value) {
    StoreProtected(key, ExactText(value));
}

// Doesn't go through FindProtected, since doubles are stored unencrypted; a value written by
// SetFloat is cipher text and is not meant to be read here.
double ProtectedPrefs::GetDouble(std::string_view key, double defaultValue) {
    PreferenceStore* store = StoreFor(key, "read");
    if (store == nullptr) {
        return defaultValue;
    }
    std::optional<PreferenceStore::Entry> entry = store->Find(key);
    if (!entry) {
        return defaultValue;
    }
    if (entry->kind != PreferenceStore::Kind::Text) {
        ReportUnreadable(key, "it holds a plain number, not the text of a double");
        return defaultValue;
    }
    // Has to come before the parse, which rejects empty text and would give the default with an
    // error line instead of 0.
    if (entry->rawValue.empty()) {
        return 0.0;
    }
    std::optional<double> value = ParseWhole<double>(entry->rawValue);
    if (!value) {
        ReportUnreadable(key, "the stored text is not a double");
    }
    return value.value_or(defaultValue);
}

void ProtectedPrefs::SetDouble(std::string_view key, double value) {
    if (PreferenceStore* store = StoreFor(key, "not written")) {
        store->SetString(key, ExactText(value));
    }
}

}  // namespace framework
