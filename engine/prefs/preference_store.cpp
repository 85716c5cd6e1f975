// There is no cache: every read runs a prepared SELECT on the primary key, a few microseconds, so
// the store can never show a value the file does not hold, neither after a failed write nor after
// another process wrote. Statements are prepared once per connection and reset after every use.
//
// A value's kind is its SQLite storage class (INTEGER, REAL or TEXT) in a column without type
// affinity, so nothing is converted on the way in or out, and writing a key with another kind
// simply replaces the row. A float is stored as the double that equals it exactly, which keeps
// -0 and the infinities; NaN is refused because SQLite would store it as NULL.
//
// A transaction is a SQLite savepoint: the outermost one opens a deferred transaction that its
// release commits, nested ones are savepoints inside it. A write that fails inside a transaction
// dooms the outermost one, so that its commit rolls everything back rather than keep half of it.

#include "engine/prefs/preference_store.h"

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <utility>
#include <variant>

#include "engine/prefs/data_folder.h"
#include "engine/prefs/preference_file.h"
#include "engine/prefs/sqlite_wrappers.h"

namespace engine {
namespace {

constexpr std::string_view kFileName = "prefs.sqlite3";
constexpr const char* kKillHookVariable = "MOTOFLIP_PREFS_KILL_AFTER_WRITE";
// A transaction is one savepoint of this name (nested ones stack up under the same name).
constexpr const char* kBeginSql = "SAVEPOINT prefs_transaction";
constexpr const char* kCommitSql = "RELEASE prefs_transaction";
constexpr const char* kRollBackSql = "ROLLBACK TO prefs_transaction; RELEASE prefs_transaction";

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

}  // namespace

struct PreferenceStore::Connection {
    std::filesystem::path path;
    Log& log;
    sqlite::Database db;
    sqlite::Statement select;
    sqlite::Statement upsert;
    sqlite::Statement remove;
    sqlite::Statement removeAll;
    sqlite::Statement selectAll;
    /// Open transactions; 0 when every write commits at once.
    int transactionDepth = 0;
    /// A write failed inside the open transactions: the outermost one must not commit.
    bool transactionDoomed = false;
    /// Writes made inside transactions, for the fault-injection hook.
    long transactionWrites = 0;

    std::optional<Value> Read(std::string_view key) {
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
            ReportKey("read", key);
        }
        return std::nullopt;
    }

    /// Replaces the key's row; bindValue binds parameter 2 and returns SQLite's result code.
    template <class BindValue>
    void Store(std::string_view key, BindValue bindValue) {
        sqlite3_stmt* statement = upsert.get();
        sqlite::StatementUse use(statement);
        int code = sqlite::BindText(statement, 1, key);
        if (code == SQLITE_OK) {
            code = bindValue(statement);
        }
        if (code != SQLITE_OK || sqlite3_step(statement) != SQLITE_DONE) {
            ReportKey("store", key);
            WriteFailed();
            return;
        }
        Written();
    }

    void WriteFailed() {
        if (transactionDepth > 0) {
            transactionDoomed = true;
        }
    }

    /// After every successful write: the fault-injection hook.
    void Written() {
        if (transactionDepth > 0 && KillAfterWrite() > 0 &&
            ++transactionWrites == KillAfterWrite()) {
            std::raise(SIGKILL);
        }
    }

    bool Run(const char* sql) {
        if (sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) {
            return true;
        }
        Report(std::string("Could not run \"") + sql + "\"");
        return false;
    }

    /// Logs a failed operation with the file and SQLite's message.
    void Report(const std::string& what) {
        log.Error(what + " in \"" + path.string() + "\": " + sqlite3_errmsg(db.get()));
    }
    void ReportKey(std::string_view action, std::string_view key) {
        Report("Could not " + std::string(action) + " preference \"" + std::string(key) + "\"");
    }
};

PreferenceStore::PreferenceStore(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& dataDir,
                                                       Log& log) {
    CreateDataFolder(dataDir);
    std::filesystem::path path = dataDir / kFileName;
    auto connection = std::unique_ptr<Connection>(
        new Connection{path, log, OpenPreferenceFile(path, log), {}, {}, {}, {}, {}});
    sqlite3* db = connection->db.get();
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
    connection_->Store(
        key, [value](sqlite3_stmt* statement) { return sqlite3_bind_int(statement, 2, value); });
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        connection_->log.Error("Could not store preference \"" + std::string(key) +
                               "\": NaN is not a storable float");
        connection_->WriteFailed();
        return;
    }
    connection_->Store(
        key, [value](sqlite3_stmt* statement) { return sqlite3_bind_double(statement, 2, value); });
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    connection_->Store(
        key, [value](sqlite3_stmt* statement) { return sqlite::BindText(statement, 2, value); });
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
    sqlite3_stmt* statement = connection_->selectAll.get();
    sqlite::StatementUse use(statement);
    std::vector<Entry> entries;
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        if (std::optional<Value> value = ColumnValue(statement, 1)) {
            entries.push_back(MakeEntry(sqlite::ColumnText(statement, 0), *value));
        }
    }
    if (code != SQLITE_DONE) {
        connection_->Report("Could not list the preferences");
    }
    return entries;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* statement = connection_->remove.get();
    sqlite::StatementUse use(statement);
    if (sqlite::BindText(statement, 1, key) != SQLITE_OK ||
        sqlite3_step(statement) != SQLITE_DONE) {
        connection_->ReportKey("delete", key);
        connection_->WriteFailed();
        return;
    }
    connection_->Written();
}

void PreferenceStore::DeleteAll() {
    sqlite3_stmt* statement = connection_->removeAll.get();
    sqlite::StatementUse use(statement);
    if (sqlite3_step(statement) != SQLITE_DONE) {
        connection_->Report("Could not delete the preferences");
        connection_->WriteFailed();
        return;
    }
    connection_->Written();
}

void PreferenceStore::Save() {
    if (connection_->transactionDepth > 0) {
        return;
    }
    // A passive checkpoint never waits; SQLITE_BUSY only means another process is checkpointing.
    int code = sqlite3_wal_checkpoint_v2(connection_->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                         nullptr, nullptr);
    if (code != SQLITE_OK && code != SQLITE_BUSY) {
        connection_->Report("Could not checkpoint the preferences");
    }
}

const std::filesystem::path& PreferenceStore::Path() const {
    return connection_->path;
}

PreferenceStore::Transaction PreferenceStore::BeginTransaction() {
    Connection& connection = *connection_;
    if (connection.transactionDepth == 0) {
        KillAfterWrite();  // read the hook's setting before the first write that counts
        connection.transactionDoomed = false;
    }
    Transaction transaction(connection);
    if (!connection.Run(kBeginSql)) {
        transaction.connection_ = nullptr;
        return transaction;
    }
    ++connection.transactionDepth;
    return transaction;
}

bool PreferenceStore::InTransaction() const {
    return connection_->transactionDepth > 0;
}

PreferenceStore::Transaction::Transaction(Connection& connection) : connection_(&connection) {}

PreferenceStore::Transaction::Transaction(Transaction&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)) {}

PreferenceStore::Transaction::~Transaction() {
    RollBack();
}

void PreferenceStore::Transaction::RollBack() {
    if (!connection_) {
        return;
    }
    Connection& connection = *std::exchange(connection_, nullptr);
    --connection.transactionDepth;
    // A failure that made SQLite roll the whole transaction back leaves no savepoint to undo.
    if (!sqlite3_get_autocommit(connection.db.get())) {
        connection.Run(kRollBackSql);
    }
}

bool PreferenceStore::Transaction::Commit() {
    if (!connection_) {
        return false;
    }
    Connection& connection = *connection_;
    if (connection.transactionDepth == 1 && connection.transactionDoomed) {
        connection.log.Error("Rolled back a transaction of preferences in \"" +
                             connection.path.string() + "\": one of its writes failed");
        RollBack();
        return false;
    }
    if (!connection.Run(kCommitSql)) {
        RollBack();
        return false;
    }
    connection_ = nullptr;
    --connection.transactionDepth;
    return true;
}

}  // namespace engine
