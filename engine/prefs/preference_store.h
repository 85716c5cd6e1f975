#pragma once
// The host's key-value preference store: 32-bit integers, floats and texts under text keys, kept in
// a SQLite file in the data folder. Every write is committed at once, unless a Transaction is open:
// then the writes are kept together and committed all at once, or none of them. Reads go to the
// file, so a value written by another process (the `prefs` tool while the game runs) is seen at
// the next read. Not thread-safe: use a store from one thread (the main thread). The log passed to
// Open must outlive the store.
//
// A write never waits longer than the store's lock wait (none in the game, so that no frame
// stalls). One the file can't take (another process holds the database, the disk is full) is
// kept in memory, in order, and written with the writes after it once the file takes them again
// (WriteUnsaved, Close); until then reads see it, and HasUnsavedWrites tells the game so. The
// writes of one transaction stay together among them.
//
// Fault injection for crash tests: when the environment variable
// MOTOFLIP_PREFS_KILL_AFTER_WRITE holds a number N (read once, at the first Open), the process
// kills itself with SIGKILL right after the Nth write made inside a transaction, before the
// transaction commits.

#include <chrono>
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
    struct Connection;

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
    /// the log, and a fresh store is started. A file that can't be opened or written is no damage:
    /// that, and a store that can't be made, throw PreferenceError with the path and the reason.
    /// `lockWait` is how long a write may wait for another process to let go of the database
    /// before it is kept in memory.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dataDir, Log& log,
                                                 std::chrono::milliseconds lockWait = {});
    /// Closes (see Close).
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The getters return the default when the key is absent or holds another kind (values are
    /// never converted between kinds). A read that fails logs an error and returns the default.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    /// The setters replace whatever the key held, of any kind, and commit at once. Texts may hold
    /// any bytes, NULs included; floats come back bit for bit. NaN can't be stored: it is refused
    /// with an error line. A write the file can't take (disk full, read-only file, database
    /// locked) throws nothing: it is kept in memory and reads see it; the first one kept logs an
    /// error line naming the key and SQLite's message.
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

    /// Tries the unsaved writes once (no wait), then folds the journal into the main file when
    /// no reader is in the way, so it is cheap and safe to call at any time (inside a transaction
    /// it does nothing).
    void Save();

    /// True while writes are kept in memory because the file did not take them.
    bool HasUnsavedWrites() const;
    /// Writes the unsaved writes in one transaction, waiting up to the lock wait; true when none
    /// is left. The game calls it between frames. Logs an information line when they land.
    bool WriteUnsaved();
    /// Writes the unsaved writes, waiting up to two seconds for a lock; whatever still can't be
    /// written is reported lost in an error line naming the keys, and forgotten. The store stays
    /// usable.
    void Close();

    /// Writes that belong together (a purchase: the charge and the grant). While one lives, the
    /// store's writes are kept in it; reads through the store see them. Commit makes them all
    /// durable at once (or keeps them together among the unsaved writes when the file can't take
    /// them); a transaction destroyed without a commit rolls every one of them back, so a refused
    /// write or a kill half-way leaves the store as it was before. A transaction begun while
    /// another is open nests in it: its commit hands its writes to the outer one, its roll-back
    /// undoes only its own. Must not outlive the store; end transactions in the reverse order of
    /// their beginning. Move-only.
    class [[nodiscard]] Transaction {
    public:
        Transaction(Transaction&& other) noexcept;
        Transaction& operator=(Transaction&&) = delete;
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        /// Rolls back when not committed.
        ~Transaction();
        /// Makes the writes durable or keeps them unsaved (or hands them to the outer transaction).
        /// False, with an error line, when one of them was refused (NaN): the writes are then
        /// rolled back. Nothing after the first call.
        bool Commit();

    private:
        friend class PreferenceStore;
        explicit Transaction(Connection& connection);
        void RollBack();
        Connection* connection_;
    };
    /// Begins a transaction (a nested one when a transaction is open).
    Transaction BeginTransaction();
    bool InTransaction() const;

    const std::filesystem::path& Path() const;

private:
    explicit PreferenceStore(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
};

}  // namespace engine
