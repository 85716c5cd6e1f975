#pragma once
// The protected preference path: integers, booleans and floats kept encrypted, as text, under
// their own key in the host's preference store. A value is stored as the Base64 text of the
// AES-256-CBC encryption of its text form in UTF-16LE, with a key and vector derived from the key
// name (framework/key_cipher.h). Integers are decimal text; booleans are the integers 1 and 0;
// floats are their shortest round-trip text in one fixed, locale-independent format ("1.5",
// "-0.25", "1e-10", "inf", "nan": std::to_chars, read back with std::from_chars), so a value
// reads back bit for bit whatever the language of the machine.
//
// Doubles are the one exception: they are not encrypted but kept as plain text in the same exact
// form (the shortest decimal text that reads back as the same double).
//
// The operations are static, so code without an engine at hand (static helpers of the game) can
// use them. They work on the one store bound with Bind: whoever owns the engine binds its store
// and log while the scene runs (the game's scene setup; the `prefs` tool for its commands).
// Unbound, reads write an error line to stderr and give the default, writes store nothing.
//
// Every read goes to the store (a value changed by another program is seen at once); only the
// derived key and vector of each key name are kept. A stored value that can't be decoded reads
// as the default, logs an error line naming the key and is left as it is.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/log/log.h"
#include "engine/prefs/preference_store.h"

namespace framework {

class ProtectedPrefs {
public:
    /// Keeps a store bound while it lives. Move-only.
    class [[nodiscard]] Binding {
    public:
        Binding(Binding&& other) noexcept;
        Binding& operator=(Binding&& other) noexcept;
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;
        ~Binding();
        /// Unbinds now (as the destructor does); nothing when already done.
        void Release();

    private:
        friend class ProtectedPrefs;
        Binding() = default;
        bool active_ = false;
    };

    /// Binds `store` and `log` (both must outlive the binding). Throws std::logic_error when a
    /// store is already bound: one owner at a time.
    static Binding Bind(engine::PreferenceStore& store, engine::Log& log);
    static bool IsBound();

    /// True when the store holds anything under `key` (of any kind).
    static bool HasKey(std::string_view key);

    /// The integer under `key`; the default when the key is absent or its value can't be
    /// decoded.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    /// The integer under `key`, or nothing when the key is absent or its value can't be decoded
    /// (which also logs an error line).
    static std::optional<std::int32_t> FindInt(std::string_view key);
    static void SetInt(std::string_view key, std::int32_t value);

    /// True exactly when the stored integer is 1; the default when absent or undecodable.
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);

    /// The float under `key`; the default when the key is absent or its value can't be decoded.
    static float GetFloat(std::string_view key, float defaultValue);
    /// The float under `key`, or nothing when the key is absent or its value can't be decoded
    /// (which also logs an error line).
    static std::optional<float> FindFloat(std::string_view key);
    static void SetFloat(std::string_view key, float value);

    /// The double kept as plain text under `key`: the default when the key is absent, 0 for an
    /// empty text. A text that is not a number, or a key of another kind, reads as the default,
    /// logs an error line naming the key and is left as it is.
    static double GetDouble(std::string_view key, double defaultValue);
    /// Stores the exact text of `value`, unencrypted.
    static void SetDouble(std::string_view key, double value);

    /// Saves the bound store now (engine::PreferenceStore::Save); an error line when unbound.
    static void Save();
};

}  // namespace framework
