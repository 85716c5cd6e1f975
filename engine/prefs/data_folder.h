#pragma once
// What the preference store and the game need of the file system around the store, beyond
// SQLite: making the data folder, telling why a file can't be opened for writing, and an advisory
// lock that keeps a second game off a data folder. The desktop build implements them with POSIX
// calls (data_folder_posix.cpp); another platform provides its own version of this file.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Creates the folder and its parents when missing; throws PreferenceError naming it.
void CreateDataFolder(const std::filesystem::path& dataDir);

/// Why the file at `path` can't be opened for reading and writing (the system's reason, or that
/// it is a folder), or nothing when it can or when there is no such file.
std::optional<std::string> FileAccessProblem(const std::filesystem::path& path);

/// Why files can't be made in the folder (the system's reason), or nothing when they can.
std::optional<std::string> FolderWriteProblem(const std::filesystem::path& dir);

/// One game at a time per data folder: an exclusive advisory lock on the file "motoflip.lock" in
/// the folder, held while the object lives. The system drops it when the process ends in any way,
/// a SIGKILL included, so no stale lock is ever left behind; programs the game starts do not
/// inherit it. Move-only.
class DataFolderLock {
public:
    /// Takes the lock without waiting, creating the folder when missing; nothing when another
    /// process holds it. Throws PreferenceError, naming the file, when the lock file can't be
    /// opened.
    static std::optional<DataFolderLock> TryAcquire(const std::filesystem::path& dataDir);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&&) = delete;
    ~DataFolderLock();

private:
    explicit DataFolderLock(int handle) : handle_(handle) {}
    int handle_;  ///< the platform's handle of the open lock file; -1 once moved from
};

}  // namespace engine
