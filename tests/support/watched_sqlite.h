#pragma once
// A SQLite file system for tests, made SQLite's default while it lives, so that every connection
// opened meanwhile (the preference store's too) goes through it: it counts the sleeps SQLite
// takes while it waits for another connection's lock (a busy timeout at work), and fails every
// write as a full disk does while asked to. Everything else goes to the default file system.
// One at a time; connections opened through it must be closed before it goes.

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace test {

class WatchedSqlite {
public:
    WatchedSqlite();
    ~WatchedSqlite();
    WatchedSqlite(const WatchedSqlite&) = delete;
    WatchedSqlite& operator=(const WatchedSqlite&) = delete;

    /// Sleeps taken so far.
    int Sleeps() const { return sleeps_; }
    void SetDiskFull(bool full) { diskFull_ = full; }

private:
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* outFlags);
    static int Sleep(sqlite3_vfs* vfs, int microseconds);
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset);

    static inline WatchedSqlite* current_ = nullptr;
    sqlite3_vfs* base_;
    sqlite3_vfs vfs_;
    /// The default file system's kinds of file methods (journals have their own), each with a
    /// copy whose writes go through Write.
    struct Methods {
        const sqlite3_io_methods* base;
        std::unique_ptr<sqlite3_io_methods> watched;
    };
    std::vector<Methods> methods_;
    int sleeps_ = 0;
    bool diskFull_ = false;
};

/// Another program's connection to a database file, holding its write lock (BEGIN EXCLUSIVE)
/// while it lives.
class SqliteWriteLock {
public:
    explicit SqliteWriteLock(const std::filesystem::path& file);
    ~SqliteWriteLock();
    SqliteWriteLock(const SqliteWriteLock&) = delete;
    SqliteWriteLock& operator=(const SqliteWriteLock&) = delete;
    /// Whether the lock was taken.
    bool Held() const { return held_; }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

}  // namespace test
