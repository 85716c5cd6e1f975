#pragma once
// Small RAII owners and helpers over the SQLite C API, for the preference store's sources only.

#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::sqlite {

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

/// A failed SQLite call: SQLite's message and its primary result code.
class Error : public std::runtime_error {
public:
    Error(int code, const std::string& message) : std::runtime_error(message), code_(code & 0xff) {}
    int Code() const { return code_; }

private:
    int code_;
};

/// Throws Error with the connection's last message, and the system's reason when a file could
/// not be opened, read or written.
[[noreturn]] inline void Throw(sqlite3* db, int code) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int primary = code & 0xff;
    if (db && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) &&
        sqlite3_system_errno(db) != 0) {
        message += std::string(" (") + std::strerror(sqlite3_system_errno(db)) + ")";
    }
    throw Error(code, message);
}

/// Compiles one statement; flags are sqlite3_prepare_v3's (SQLITE_PREPARE_PERSISTENT for
/// statements kept for the connection's lifetime).
inline Statement Prepare(sqlite3* db, std::string_view sql, unsigned flags = 0) {
    sqlite3_stmt* raw = nullptr;
    int code =
        sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags, &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK) {
        Throw(db, code);
    }
    return statement;
}

/// Runs one or more statements that return no rows of interest.
inline void Execute(sqlite3* db, const char* sql) {
    int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        Throw(db, code);
    }
}

/// Resets a statement and clears its bindings when one use of it ends, so that no statement keeps
/// a read transaction open between calls (an open reader holds back WAL checkpoints) and no
/// binding outlives the buffer it points to.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

/// Binds text with its explicit length (embedded NULs are kept); an empty view binds the empty
/// text, never NULL. The bytes must stay alive until the statement is reset.
inline int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

/// Reads a text column with its full length, embedded NULs included.
inline std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return bytes ? std::string(bytes, size) : std::string();
}

}  // namespace engine::sqlite
