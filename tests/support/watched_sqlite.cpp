// The file system is a copy of the default one with its own name, open and sleep; a file opened
// through it is the default file system's own file, with its methods swapped for a copy whose
// write is ours, so every other call goes straight to the default implementation.

#include "tests/support/watched_sqlite.h"

#include <algorithm>
#include <cstdlib>

namespace test {

WatchedSqlite::WatchedSqlite() : base_(sqlite3_vfs_find(nullptr)), vfs_(*base_) {
    if (current_ || sqlite3_initialize() != SQLITE_OK) {
        std::abort();
    }
    current_ = this;
    vfs_.zName = "motoflip-watched";
    vfs_.pNext = nullptr;
    vfs_.xOpen = &WatchedSqlite::Open;
    vfs_.xSleep = &WatchedSqlite::Sleep;
    sqlite3_vfs_register(&vfs_, 1);
}

WatchedSqlite::~WatchedSqlite() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
    current_ = nullptr;
}

int WatchedSqlite::Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags,
                        int* outFlags) {
    WatchedSqlite& self = *current_;
    int code = self.base_->xOpen(self.base_, name, file, flags, outFlags);
    if (code != SQLITE_OK || !file->pMethods) {
        return code;
    }
    auto known = std::find_if(self.methods_.begin(), self.methods_.end(),
                              [&](const Methods& m) { return m.base == file->pMethods; });
    if (known == self.methods_.end()) {
        auto watched = std::make_unique<sqlite3_io_methods>(*file->pMethods);
        watched->xWrite = &WatchedSqlite::Write;
        known = self.methods_.insert(self.methods_.end(), {file->pMethods, std::move(watched)});
    }
    file->pMethods = known->watched.get();
    return code;
}

int WatchedSqlite::Sleep(sqlite3_vfs*, int microseconds) {
    WatchedSqlite& self = *current_;
    ++self.sleeps_;
    return self.base_->xSleep(self.base_, microseconds);
}

int WatchedSqlite::Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    WatchedSqlite& self = *current_;
    if (self.diskFull_) {
        return SQLITE_FULL;
    }
    for (const Methods& m : self.methods_) {
        if (m.watched.get() == file->pMethods) {
            return m.base->xWrite(file, data, amount, offset);
        }
    }
    return SQLITE_IOERR_WRITE;
}

SqliteWriteLock::SqliteWriteLock(const std::filesystem::path& file) {
    held_ = sqlite3_open(file.c_str(), &db_) == SQLITE_OK &&
            sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteWriteLock::~SqliteWriteLock() {
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
}

}  // namespace test
