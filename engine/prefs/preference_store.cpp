// Reads run a prepared SELECT on the primary key, a few microseconds, so the store shows what the
// file holds, also after another process wrote; only the writes the file has not taken yet (those
// of an open transaction, and the unsaved ones) lie over it, in memory. Statements are prepared
// once per connection and reset after every use.
//
// A value's kind is its SQLite storage class (INTEGER, REAL or TEXT) in a column without type
// affinity, so nothing is converted on the way in or out, and writing a key with another kind
// simply replaces the row. A float is stored as the double that equals it exactly, which keeps
// -0 and the infinities; NaN is refused because SQLite would store it as NULL.
//
// Writes in memory are Changes: the latest value (or deletion) per key, after a delete-all when
// one came first. Applying them in one SQLite transaction leaves the file as applying every write
// in order would, so the file only ever holds the result of a prefix of the writes made: the
// writes of a transaction land all together or not at all. A transaction gathers its writes in
// Changes of its own and hands them on when it commits. Once writes are unsaved, later ones queue
// behind them, so that nothing overtakes what is kept.

#include "engine/prefs/preference_store.h"

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/prefs/data_folder.h"
#include "engine/prefs/preference_file.h"
#include "engine/prefs/sqlite_wrappers.h"

namespace engine {
namespace {

constexpr std::string_view kFileName = "prefs.sqlite3";
constexpr const char* kKillHookVariable = "MOTOFLIP_PREFS_KILL_AFTER_WRITE";
// Close waits this long for another process to let go of the database.
constexpr std::chrono::milliseconds kCloseWait{2000};

/// The fault-injection hook: the number of the write inside a transaction after which the
/// process kills itself, or 0 for never. Read once per process.
long KillAfterWrite() {
    static const long writes = [] {
        const char* text = std::getenv(kKillHookVariable);
        long value = 0;
        if (text) {
            std::from_chars(text, text + std::char_traits<char>::length(text), value);
        }
        return value > 0 ? value : 0;
    }();
    return writes;
}

using Value = std::variant<std::int32_t, float, std::string>;

/// The value in a column; the table's CHECK admits no storage class but these three.
std::optional<Value> ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return Value(static_cast<std::int32_t>(sqlite3_column_int64(statement, column)));
        case SQLITE_FLOAT:
            return Value(static_cast<float>(sqlite3_column_double(statement, column)));
        case SQLITE_TEXT:
            return Value(sqlite::ColumnText(statement, column));
        default:
            return std::nullopt;
    }
}

std::string FormatFloat(float value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

PreferenceStore::Entry MakeEntry(std::string key, const Value& value) {
    using Kind = PreferenceStore::Kind;
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        return {std::move(key), Kind::Int, std::to_string(*i)};
    }
    if (const auto* f = std::get_if<float>(&value)) {
        return {std::move(key), Kind::Float, FormatFloat(*f)};
    }
    return {std::move(key), Kind::Text, std::get<std::string>(value)};
}

/// What a write leaves under a key: a value, or nothing for a deletion.
using Slot = std::optional<Value>;

/// Writes not in the file yet, latest per key (see the top of the file).
struct Changes {
    bool clearsAll = false;
    std::map<std::string, Slot, std::less<>> keys;
    /// Made inside a transaction: writing them counts for the fault-injection hook.
    bool grouped = false;

    bool Empty() const { return !clearsAll && keys.empty(); }
    void Put(std::string_view key, Slot slot) { keys.insert_or_assign(std::string(key), slot); }
    void ClearAll() {
        clearsAll = true;
        keys.clear();
    }
    /// Adds writes made after these.
    void Append(Changes&& later) {
        if (later.clearsAll) {
            clearsAll = true;
            keys.clear();
        }
        for (auto& [key, slot] : later.keys) {
            keys.insert_or_assign(key, std::move(slot));
        }
        grouped = grouped || later.grouped;
    }
    /// The key as these writes leave it, or nothing when they leave it to what lies beneath.
    std::optional<Slot> Lookup(std::string_view key) const {
        if (auto found = keys.find(key); found != keys.end()) {
            return found->second;
        }
        return clearsAll ? std::optional<Slot>(Slot()) : std::nullopt;
    }
    void ApplyTo(std::map<std::string, Value, std::less<>>& entries) const {
        if (clearsAll) {
            entries.clear();
        }
        for (const auto& [key, slot] : keys) {
            if (slot) {
                entries.insert_or_assign(key, *slot);
            } else {
                entries.erase(key);
            }
        }
    }
    /// The keys, quoted, for a log line.
    std::string KeyList() const {
        std::string list = clearsAll ? "(every key deleted)" : "";
        for (const auto& entry : keys) {
            list += (list.empty() ? "\"" : ", \"") + entry.first + "\"";
        }
        return list;
    }
};

}  // namespace

struct PreferenceStore::Connection {
    Connection(std::filesystem::path file, Log& logTo, sqlite::Database database,
               std::chrono::milliseconds wait)
        : path(std::move(file)), log(logTo), db(std::move(database)), lockWait(wait) {}

    std::filesystem::path path;
    Log& log;
    sqlite::Database db;
    std::chrono::milliseconds lockWait;
    sqlite::Statement select;
    sqlite::Statement upsert;
    sqlite::Statement remove;
    sqlite::Statement removeAll;
    sqlite::Statement selectAll;
    /// The writes of the open transactions, outermost first.
    std::vector<Changes> transactions;
    /// A write was refused inside the open transactions: the outermost one must not commit.
    bool transactionDoomed = false;
    /// Writes made inside transactions, for the fault-injection hook.
    long transactionWrites = 0;
    /// Writes the file did not take yet.
    Changes unsaved;

    std::optional<Value> Read(std::string_view key) {
        for (auto layer = transactions.rbegin(); layer != transactions.rend(); ++layer) {
            if (std::optional<Slot> slot = layer->Lookup(key)) {
                return *slot;
            }
        }
        if (std::optional<Slot> slot = unsaved.Lookup(key)) {
            return *slot;
        }
        sqlite3_stmt* statement = select.get();
        sqlite::StatementUse use(statement);
        int code = sqlite::BindText(statement, 1, key);
        if (code == SQLITE_OK) {
            code = sqlite3_step(statement);
        }
        if (code == SQLITE_ROW) {
            return ColumnValue(statement, 0);
        }
        if (code != SQLITE_DONE) {
            Report("Could not read preference \"" + std::string(key) + "\"");
        }
        return std::nullopt;
    }

    /// One write by the store's user: into the open transaction, or on to the file.
    void Write(const std::function<void(Changes&)>& change) {
        if (!transactions.empty()) {
            change(transactions.back());
            return;
        }
        Changes changes;
        change(changes);
        Submit(std::move(changes));
    }

    /// Writes changes to the file, or keeps them unsaved when it doesn't take them.
    void Submit(Changes&& changes) {
        if (!unsaved.Empty()) {
            unsaved.Append(std::move(changes));
            return;
        }
        if (std::optional<std::string> problem = WriteToFile(changes)) {
            log.Error("Could not write preferences " + changes.KeyList() + " to \"" +
                      path.string() + "\": " + *problem +
                      "; keeping them in memory until the store takes writes again");
            unsaved = std::move(changes);
        }
    }

    /// Writes changes in one SQLite transaction; SQLite's message when the file didn't take them
    /// (nothing of them is then in the file).
    std::optional<std::string> WriteToFile(const Changes& changes) {
        sqlite3* connection = db.get();
        auto failed = [&]() -> std::optional<std::string> {
            std::string message = sqlite3_errmsg(connection);
            if (!sqlite3_get_autocommit(connection)) {
                sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            return message;
        };
        if (!changes.clearsAll && changes.keys.size() == 1 && !changes.grouped) {
            const auto& [key, slot] = *changes.keys.begin();
            if (!Step(slot ? upsert.get() : remove.get(), key, slot ? &*slot : nullptr)) {
                return failed();
            }
            return std::nullopt;
        }
        if (sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return failed();
        }
        if (changes.clearsAll && !Step(removeAll.get(), {}, nullptr)) {
            return failed();
        }
        for (const auto& [key, slot] : changes.keys) {
            if (!Step(slot ? upsert.get() : remove.get(), key, slot ? &*slot : nullptr)) {
                return failed();
            }
            if (changes.grouped) {
                Written();
            }
        }
        if (sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return failed();
        }
        return std::nullopt;
    }

    /// Runs one write statement: key in parameter 1, the value (when there is one) in 2.
    bool Step(sqlite3_stmt* statement, std::string_view key, const Value* value) {
        sqlite::StatementUse use(statement);
        int code = SQLITE_OK;
        if (statement != removeAll.get()) {
            code = sqlite::BindText(statement, 1, key);
        }
        if (code == SQLITE_OK && value) {
            code = std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::int32_t>) {
                        return sqlite3_bind_int(statement, 2, v);
                    } else if constexpr (std::is_same_v<T, float>) {
                        return sqlite3_bind_double(statement, 2, v);
                    } else {
                        return sqlite::BindText(statement, 2, v);
                    }
                },
                *value);
        }
        return code == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE;
    }

    /// After every write of a transaction's writes: the fault-injection hook.
    void Written() {
        if (KillAfterWrite() > 0 && ++transactionWrites == KillAfterWrite()) {
            std::raise(SIGKILL);
        }
    }

    bool WriteUnsaved() {
        if (unsaved.Empty()) {
            return true;
        }
        if (WriteToFile(unsaved)) {
            return false;
        }
        log.Info("Wrote the preferences kept in memory to \"" + path.string() +
                 "\": " + unsaved.KeyList());
        unsaved = {};
        return true;
    }

    /// Logs a failed operation with the file and SQLite's message.
    void Report(const std::string& what) {
        log.Error(what + " in \"" + path.string() + "\": " + sqlite3_errmsg(db.get()));
    }
};

PreferenceStore::PreferenceStore(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

PreferenceStore::~PreferenceStore() {
    Close();
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& dataDir,
                                                       Log& log,
                                                       std::chrono::milliseconds lockWait) {
    CreateDataFolder(dataDir);
    std::filesystem::path path = dataDir / kFileName;
    auto connection =
        std::make_unique<Connection>(path, log, OpenPreferenceFile(path, log), lockWait);
    sqlite3* db = connection->db.get();
    sqlite3_busy_timeout(db, static_cast<int>(lockWait.count()));
    try {
        constexpr unsigned kKeep = SQLITE_PREPARE_PERSISTENT;
        connection->select = sqlite::Prepare(db, "SELECT value FROM prefs WHERE key = ?1", kKeep);
        connection->upsert =
            sqlite::Prepare(db,
                            "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                            kKeep);
        connection->remove = sqlite::Prepare(db, "DELETE FROM prefs WHERE key = ?1", kKeep);
        connection->removeAll = sqlite::Prepare(db, "DELETE FROM prefs", kKeep);
        connection->selectAll =
            sqlite::Prepare(db, "SELECT key, value FROM prefs ORDER BY key", kKeep);
    } catch (const sqlite::Error& e) {
        throw PreferenceError("Cannot use the preference store \"" + path.string() +
                              "\": " + e.what());
    }
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(connection)));
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    std::optional<Value> value = connection_->Read(key);
    const auto* i = value ? std::get_if<std::int32_t>(&*value) : nullptr;
    return i ? *i : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    std::optional<Value> value = connection_->Read(key);
    const auto* f = value ? std::get_if<float>(&*value) : nullptr;
    return f ? *f : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<Value> value = connection_->Read(key);
    auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? std::move(*text) : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    connection_->Write([&](Changes& changes) { changes.Put(key, Value(value)); });
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        connection_->log.Error("Could not store preference \"" + std::string(key) +
                               "\": NaN is not a storable float");
        if (!connection_->transactions.empty()) {
            connection_->transactionDoomed = true;
        }
        return;
    }
    connection_->Write([&](Changes& changes) { changes.Put(key, Value(value)); });
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    connection_->Write([&](Changes& changes) { changes.Put(key, Value(std::string(value))); });
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return connection_->Read(key).has_value();
}

std::optional<PreferenceStore::Entry> PreferenceStore::Find(std::string_view key) const {
    std::optional<Value> value = connection_->Read(key);
    if (!value) {
        return std::nullopt;
    }
    return MakeEntry(std::string(key), *value);
}

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const {
    std::map<std::string, Value, std::less<>> values;
    sqlite3_stmt* statement = connection_->selectAll.get();
    {
        sqlite::StatementUse use(statement);
        int code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            if (std::optional<Value> value = ColumnValue(statement, 1)) {
                values.emplace(sqlite::ColumnText(statement, 0), std::move(*value));
            }
        }
        if (code != SQLITE_DONE) {
            connection_->Report("Could not list the preferences");
        }
    }
    connection_->unsaved.ApplyTo(values);
    for (const Changes& transaction : connection_->transactions) {
        transaction.ApplyTo(values);
    }
    std::vector<Entry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values) {
        entries.push_back(MakeEntry(key, value));
    }
    return entries;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    connection_->Write([&](Changes& changes) { changes.Put(key, std::nullopt); });
}

void PreferenceStore::DeleteAll() {
    connection_->Write([](Changes& changes) { changes.ClearAll(); });
}

void PreferenceStore::Save() {
    if (!connection_->transactions.empty()) {
        return;
    }
    connection_->WriteUnsaved();
    // A passive checkpoint never waits; SQLITE_BUSY only means another process is checkpointing.
    int code = sqlite3_wal_checkpoint_v2(connection_->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                         nullptr, nullptr);
    if (code != SQLITE_OK && code != SQLITE_BUSY) {
        connection_->Report("Could not checkpoint the preferences");
    }
}

bool PreferenceStore::HasUnsavedWrites() const {
    return !connection_->unsaved.Empty();
}

bool PreferenceStore::WriteUnsaved() {
    return connection_->WriteUnsaved();
}

void PreferenceStore::Close() {
    Connection& connection = *connection_;
    if (connection.unsaved.Empty()) {
        return;
    }
    sqlite3_busy_timeout(connection.db.get(), static_cast<int>(kCloseWait.count()));
    if (!connection.WriteUnsaved()) {
        connection.log.Error("Could not write preferences " + connection.unsaved.KeyList() +
                             " to \"" + connection.path.string() + "\" before closing it: " +
                             sqlite3_errmsg(connection.db.get()) + "; they are lost");
        connection.unsaved = {};
    }
    sqlite3_busy_timeout(connection.db.get(), static_cast<int>(connection.lockWait.count()));
}

const std::filesystem::path& PreferenceStore::Path() const {
    return connection_->path;
}

PreferenceStore::Transaction PreferenceStore::BeginTransaction() {
    Connection& connection = *connection_;
    if (connection.transactions.empty()) {
        KillAfterWrite();  // read the hook's setting before the first write that counts
        connection.transactionDoomed = false;
    }
    connection.transactions.emplace_back().grouped = true;
    return Transaction(connection);
}

bool PreferenceStore::InTransaction() const {
    return !connection_->transactions.empty();
}

PreferenceStore::Transaction::Transaction(Connection& connection) : connection_(&connection) {}

PreferenceStore::Transaction::Transaction(Transaction&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)) {}

PreferenceStore::Transaction::~Transaction() {
    RollBack();
}

void PreferenceStore::Transaction::RollBack() {
    if (connection_) {
        std::exchange(connection_, nullptr)->transactions.pop_back();
    }
}

bool PreferenceStore::Transaction::Commit() {
    if (!connection_) {
        return false;
    }
    Connection& connection = *connection_;
    if (connection.transactions.size() == 1 && connection.transactionDoomed) {
        connection.log.Error("Rolled back a transaction of preferences in \"" +
                             connection.path.string() + "\": one of its writes failed");
        RollBack();
        return false;
    }
    connection_ = nullptr;
    Changes writes = std::move(connection.transactions.back());
    connection.transactions.pop_back();
    if (connection.transactions.empty()) {
        connection.Submit(std::move(writes));
    } else {
        connection.transactions.back().Append(std::move(writes));
    }
    return true;
}

}  // namespace engine
