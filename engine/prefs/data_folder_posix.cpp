// flock locks belong to the open file, so the lock goes with the last descriptor of it: O_CLOEXEC
// keeps a program the game starts (a browser for a link) from holding it on after the game.

#include "engine/prefs/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/prefs/preference_store.h"

namespace engine {

// Wraps the POSIX calls behind two kinds of answer: the two probes hand back the system's reason
// as text, while making the folder and taking the lock throw PreferenceError. TryAcquire makes the
// folder, opens the file and locks it, then passes the descriptor to the object that closes it.
void CreateDataFolder(const std::filesystem::path& dataDir) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        throw PreferenceError("Cannot create the data folder \"" + dataDir.string() +
                              "\": " + error.message());
    }
}

std::optional<std::string> FileAccessProblem(const std::filesystem::path& path) {
    struct stat status {};
    // lstat looks at a link itself, so a dangling link is not taken for a missing file: open then
    // reports ENOENT as a problem.
    if (lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? std::nullopt : std::optional<std::string>(std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        return "it is a folder, not a file";
    }
    int handle = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (handle < 0) {
        return std::strerror(errno);
    }
    // Closing any descriptor of a file drops this process's fcntl locks on it, which SQLite relies
    // on, so probe only before SQLite opens the file.
    close(handle);
    return std::nullopt;
}

std::optional<std::string> FolderWriteProblem(const std::filesystem::path& dir) {
    // Making a file in a folder needs both write and search permission.
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        return std::strerror(errno);
    }
    return std::nullopt;
}

std::optional<DataFolderLock> DataFolderLock::TryAcquire(const std::filesystem::path& dataDir) {
    CreateDataFolder(dataDir);
    const std::filesystem::path path = dataDir / "motoflip.lock";
    int handle = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (handle < 0) {
        throw PreferenceError("Cannot open the lock file \"" + path.string() +
                              "\": " + std::strerror(errno));
    }
    if (flock(handle, LOCK_EX | LOCK_NB) != 0) {
        // close may overwrite errno.
        int error = errno;
        close(handle);
        if (error == EWOULDBLOCK) {
            return std::nullopt;
        }
        throw PreferenceError("Cannot lock \"" + path.string() + "\": " + std::strerror(error));
    }
    return DataFolderLock(handle);
}

// The -1 keeps the moved-from object from closing the descriptor, which would drop the lock.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)) {}

DataFolderLock::~DataFolderLock() {
    if (handle_ >= 0) {
        close(handle_);
    }
}

}  // namespace engine
