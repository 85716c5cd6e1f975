#pragma once
// The host's key-value preference store: 32-bit integers, floats and texts under text keys, kept in
// a SQLite file in the data folder. Every write is committed at once; reads go to the file, so a
// value written by another process (the `prefs` tool while the game runs) is seen at the next read.
// Not thread-safe: use a store from one thread (the main thread). The log passed to Open must
// outlive the store.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.h"

namespace engine {

/// Raised only when no usable store can be made (for example an unwritable data folder).
class PreferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PreferenceStore {
public:
    /// A key holds a value of exactly one kind.
    enum class Kind { Int, Float, Text };

    struct Entry {
        std::string key;
        Kind kind;
        /// Int: decimal digits; Float: the shortest decimal text that reads back as the same
        /// float ("inf", "-inf" for infinities); Text: the text itself.
        std::string rawValue;
    };

    /// Opens or creates <dataDir>/prefs.sqlite3, creating dataDir if needed. A damaged file (not
    /// a database, failing its integrity check, or holding another schema) is moved aside to
    /// prefs.sqlite3.damaged-YYYYMMDD-HHMMSS (with its -wal, -shm and -journal files; a "-2",
    /// "-3"... suffix keeps an earlier damaged copy), one error line naming both paths goes to
    /// the log, and a fresh store is started. Throws PreferenceError, with the path and SQLite's
    /// message, when even a fresh store can't be made.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dataDir, Log& log);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The getters return the default when the key is absent or holds another kind (values are
    /// never converted between kinds). A read that fails logs an error and returns the default.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    /// The setters replace whatever the key held, of any kind, and commit at once. Texts may hold
    /// any bytes, NULs included; floats come back bit for bit. NaN can't be stored. A write that
    /// fails (disk full, read-only file, database locked for too long) logs an error line naming
    /// the key and SQLite's message, throws nothing and leaves the previous value in place.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    /// The key with its kind and raw value, or nothing when it is absent.
    std::optional<Entry> Find(std::string_view key) const;
    /// Every key, sorted by its bytes.
    std::vector<Entry> Entries() const;

    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Every write is already committed; this only folds the journal into the main file when no
    /// reader is in the way, so it is cheap and safe to call at any time.
    void Save();

    const std::filesystem::path& Path() const;

private:
    struct Connection;
    explicit PreferenceStore(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
};

}  // namespace engine
