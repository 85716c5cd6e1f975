#pragma once
// One value of type T kept in the preference store under one key: 32-bit integers and floats on
// the protected (encrypted) path, doubles as plain exact text (framework/protected_prefs.h). Every
// read goes to the store; nothing is cached here. Needs a store bound to ProtectedPrefs (the
// game's scene setup binds it); unbound, reads give the default and writes store nothing. Main
// thread only.

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "framework/protected_prefs.h"

template <typename T>
concept StorableValue =
    std::same_as<T, std::int32_t> || std::same_as<T, float> || std::same_as<T, double>;

template <StorableValue T>
class StoredValue {
public:
    /// Called after every ChangeValue (not after SetValue); may be empty.
    std::function<void()> onValueChanged;
    std::string key;
    T defaultValue;

    StoredValue(std::string key, T defaultValue)
        : key(std::move(key)), defaultValue(defaultValue) {}

    /// The stored value; `defaultValue` when the key is absent or its value can't be read.
    T GetValue() const {
        using framework::ProtectedPrefs;
        if constexpr (std::same_as<T, std::int32_t>) {
            return ProtectedPrefs::GetInt(key, defaultValue);
        } else if constexpr (std::same_as<T, float>) {
            return ProtectedPrefs::GetFloat(key, defaultValue);
        } else {
            return ProtectedPrefs::GetDouble(key, defaultValue);
        }
    }

    void SetValue(T value) {
        using framework::ProtectedPrefs;
        if constexpr (std::same_as<T, std::int32_t>) {
            ProtectedPrefs::SetInt(key, value);
        } else if constexpr (std::same_as<T, float>) {
            ProtectedPrefs::SetFloat(key, value);
        } else {
            ProtectedPrefs::SetDouble(key, value);
        }
    }

    /// Stores the stored value plus `delta`, then calls onValueChanged when it is set. Integers
    /// wrap around at the ends of their range rather than overflow.
    void ChangeValue(T delta) {
        if constexpr (std::same_as<T, std::int32_t>) {
            SetValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(GetValue()) +
                                               static_cast<std::uint32_t>(delta)));
        } else {
            SetValue(GetValue() + delta);
        }
        if (onValueChanged) {
            onValueChanged();
        }
    }
};
