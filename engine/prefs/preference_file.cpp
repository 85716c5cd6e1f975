// Every check runs before anything writes to the file: the integrity check and the schema
// comparison only read, so a damaged file is moved aside with its bytes as they were. Only then is
// the journal switched to WAL, which rewrites the file header. A file that does not even start with
// SQLite's header is recognised before SQLite opens it, because SQLite would take a -wal file
// beside it for stale and delete it; that way the damaged copy keeps all its files.
//
// The schema is recognised by its exact CREATE statement (SQLite keeps the text as given) and by
// user_version, so a file of another program, or of a later version, is never taken for a store.
// The table's CHECK admits only the three kinds, with integers in 32-bit range, and the integrity
// check verifies CHECK and NOT NULL constraints and the order of the rows: after opening, every
// row is a valid value that a look-up finds. The quick check is not enough: it skips the order,
// and a store with rows out of order seems to work but loses what is written to it (a written key
// is not found again). A store is small, so the full check costs little.
//
// Only failures that blame the file's contents count as damage: not a database, corrupt, a failed
// integrity check, a foreign schema. A file that can't be opened or written (another user's, a
// read-only -wal left behind, a folder where the file belongs or a folder that can't be written),
// a busy or locked database, a full disk or an I/O error say nothing about the contents, and
// moving a good store aside for them would hide the player's progress behind an empty store, so
// they raise PreferenceError, naming the file and the reason. The access check runs first, before
// SQLite, so that the error names the very file that is in the way.
//
// synchronous=NORMAL: in WAL mode a commit survives a crash of the program; a power cut may drop
// the last commits but never corrupts the file. FULL would sync the disk on every single write,
// and the game writes some keys often during play.

#include "engine/prefs/preference_file.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/prefs/data_folder.h"
#include "engine/prefs/preference_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kSchemaVersion = 1;
constexpr char kCreateTable[] =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK (typeof(value) IN "
    "('text', 'real') OR (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND "
    "2147483647))) WITHOUT ROWID";
// Long enough to wait out another process's write, short enough not to freeze the game.
constexpr int kBusyTimeoutMs = 1000;
// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

/// The file exists but is not a usable store.
class DamagedFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool IsDamage(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.native() + std::string(suffix));
}

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

/// The first column of every row of a query.
std::vector<std::string> ColumnValues(sqlite3* db, std::string_view sql) {
    sqlite::Statement statement = sqlite::Prepare(db, sql);
    std::vector<std::string> values;
    int code;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        values.push_back(sqlite::ColumnText(statement.get(), 0));
    }
    if (code != SQLITE_DONE) {
        sqlite::Throw(db, code);
    }
    return values;
}

std::string FirstValue(sqlite3* db, std::string_view sql) {
    std::vector<std::string> values = ColumnValues(db, sql);
    return values.empty() ? std::string() : values.front();
}

/// True for an empty database that still needs its table; throws DamagedFile when the file holds
/// anything but an intact store.
bool CheckContents(sqlite3* db) {
    std::string check = FirstValue(db, "PRAGMA integrity_check");
    if (check != "ok") {
        throw DamagedFile("integrity check failed: " + check);
    }
    std::string version = FirstValue(db, "PRAGMA user_version");
    std::vector<std::string> objects =
        ColumnValues(db, "SELECT ifnull(sql, name) FROM sqlite_schema");
    if (objects.empty() && version == "0") {
        return true;
    }
    if (version != std::to_string(kSchemaVersion) || objects.size() != 1 ||
        objects.front() != kCreateTable) {
        throw DamagedFile("unexpected schema (user_version " + version + ", " +
                          std::to_string(objects.size()) + " schema objects)");
    }
    return false;
}

void CheckHeader(const fs::path& path) {
    constexpr std::string_view kHeader("SQLite format 3\0", 16);
    // Bytes 18 and 19: the file format versions for writing and reading, 1 (rollback journal) or
    // 2 (WAL). SQLite opens a file with a higher write version read-only: it would seem a good
    // store and lose every write.
    constexpr std::size_t kVersions = 18;
    char header[kVersions + 2] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(header, sizeof header);
    auto size = static_cast<std::size_t>(in.gcount());
    // An empty file is a new database; an unreadable one is left to SQLite's own error.
    if (size > 0 && std::string_view(header, std::min(size, kHeader.size())) != kHeader) {
        throw DamagedFile("file is not a database");
    }
    for (std::size_t i = kVersions; i < size; ++i) {
        if (header[i] != 1 && header[i] != 2) {
            throw DamagedFile("file format version " +
                              std::to_string(static_cast<unsigned char>(header[i])) +
                              " is not one SQLite 3 writes");
        }
    }
}

/// Throws PreferenceError when the folder can't be written (SQLite makes its companions there) or
/// the store file or one of its companions can't be opened for reading and writing.
void CheckAccess(const fs::path& path) {
    if (std::optional<std::string> problem = FolderWriteProblem(path.parent_path())) {
        throw PreferenceError("Cannot open the preference store " + Quoted(path) + ": the folder " +
                              Quoted(path.parent_path()) + " can't be written (" + *problem + ")");
    }
    std::vector<fs::path> files = {path};
    for (std::string_view suffix : kCompanionSuffixes) {
        files.push_back(WithSuffix(path, suffix));
    }
    for (const fs::path& file : files) {
        if (std::optional<std::string> problem = FileAccessProblem(file)) {
            throw PreferenceError("Cannot open the preference store " + Quoted(path) + ": " +
                                  Quoted(file) + " can't be opened for writing (" + *problem + ")");
        }
    }
}

sqlite::Database OpenChecked(const fs::path& path) {
    CheckAccess(path);
    CheckHeader(path);
    sqlite3* raw = nullptr;
    int code =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite::Database db(raw);
    if (code != SQLITE_OK) {
        sqlite::Throw(raw, code);
    }
    // SQLite falls back to reading a file it may not write: every write would fail.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        throw sqlite::Error(SQLITE_READONLY, "the file can only be opened read-only");
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    bool empty = false;
    try {
        empty = CheckContents(db.get());
    } catch (const sqlite::Error& e) {
        // The checks' statements are fixed and valid: a plain SQL error from them means that
        // SQLite can't make sense of the file (a file format number it does not know, say).
        if (e.Code() == SQLITE_ERROR) {
            throw DamagedFile(e.what());
        }
        throw;
    }
    if (FirstValue(db.get(), "PRAGMA journal_mode = WAL") != "wal") {
        throw sqlite::Error(SQLITE_ERROR, "the WAL journal is not available");
    }
    sqlite::Execute(db.get(), "PRAGMA synchronous = NORMAL");
    if (empty) {
        // Checked again under the write lock: another process may have created the table since.
        sqlite::Execute(db.get(), "BEGIN IMMEDIATE");
        if (CheckContents(db.get())) {
            sqlite::Execute(db.get(), kCreateTable);
            std::string version = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
            sqlite::Execute(db.get(), version.c_str());
        }
        sqlite::Execute(db.get(), "COMMIT");
    }
    return db;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool AnyFileExists(const fs::path& path) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(path, error))) {
        return true;
    }
    for (std::string_view suffix : kCompanionSuffixes) {
        if (fs::exists(fs::symlink_status(WithSuffix(path, suffix), error))) {
            return true;
        }
    }
    return false;
}

void Rename(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) {
        throw PreferenceError("Cannot move the damaged preference store " + Quoted(from) + " to " +
                              Quoted(to) + ": " + error.message());
    }
}

/// Moves the file and its companions to a damaged-copy name that no earlier copy uses.
fs::path MoveAside(const fs::path& path) {
    std::string base = path.native() + ".damaged-" + Timestamp();
    fs::path aside = base;
    for (int n = 2; AnyFileExists(aside); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    // The main file first: should a companion fail to move, the store is at least not reused.
    Rename(path, aside);
    for (std::string_view suffix : kCompanionSuffixes) {
        std::error_code error;
        if (fs::exists(fs::symlink_status(WithSuffix(path, suffix), error))) {
            Rename(WithSuffix(path, suffix), WithSuffix(aside, suffix));
        }
    }
    return aside;
}

}  // namespace

sqlite::Database OpenPreferenceFile(const fs::path& path, Log& log) {
    std::error_code error;
    bool existed = fs::exists(fs::symlink_status(path, error));
    std::string damage;
    try {
        return OpenChecked(path);
    } catch (const DamagedFile& e) {
        damage = e.what();
    } catch (const sqlite::Error& e) {
        if (!existed || !IsDamage(e.Code())) {
            throw PreferenceError("Cannot open the preference store " + Quoted(path) + ": " +
                                  e.what());
        }
        damage = e.what();
    }
    fs::path aside = MoveAside(path);
    log.Error("The preference store " + Quoted(path) + " is damaged (" + damage +
              "); moved it to " + Quoted(aside) + " and started a new store");
    try {
        return OpenChecked(path);
    } catch (const std::runtime_error& e) {
        throw PreferenceError("Cannot create a new preference store " + Quoted(path) + ": " +
                              e.what());
    }
}

}  // namespace engine
