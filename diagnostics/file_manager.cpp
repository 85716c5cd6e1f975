// Every guarded operation runs its body through Guarded(), which turns any exception into an
// information line and the operation's failure value. Existence tests follow the rule of the
// desktop original: a "file" is anything that is not a folder, so a folder never counts as a
// file to read, delete or count.

#include "diagnostics/file_manager.h"

#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "diagnostics/log.h"

namespace Utility {
namespace {

namespace fs = std::filesystem;

// Result is deduced from `failure` alone and whatever `body` returns is converted to it. Outputs
// that a body writes by reference before it throws keep those values, since only the returned
// value is replaced, so a body should set them after its last step that can fail.
template <typename Result, typename Body>
Result Guarded(Result failure, Body body) {
    try {
        return body();
    } catch (const std::exception& e) {
        // The exception ends here: the caller learns only the failure value, and the reason stands
        // in the engine log alone.
        Log::WriteEngine(engine::LogKind::Info, e.what());
    } catch (...) {
        Log::WriteEngine(engine::LogKind::Info, "unknown error");
    }
    return failure;
}

// Both tests follow links: a link to a folder is a folder, and a link whose target is gone is no
// file at all. They throw when the path can't be examined, which a guarded caller turns into its
// failure value.
bool IsFile(const fs::path& path) {
    return fs::exists(path) && !fs::is_directory(path);
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, where std::localtime shares one between all
    // threads.
    localtime_r(&now, &local);
    return local;
}

/// yyyyMMddHHmmss.
std::string Stamp(const std::tm& t) {
    char text[32];
    // 7 March 2021 at 14:05:09 gives 20210307140509. The fixed widths and falling units make names
    // sort by time as plain text.
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

/// yyyymmddhhmmssss, taken literally: year, minute, day, 12-hour clock hour, minute, second,
/// second.
std::string MinuteFirstStamp(const std::tm& t) {
    // Hours 0 and 12 both become 12; 14 becomes 2.
    const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_min,
                  t.tm_mday, hour12, t.tm_min, t.tm_sec, t.tm_sec);
    return text;
}

/// The parent of `path` made absolute; a trailing separator is ignored and a root has none.
fs::path ParentOf(const fs::path& path) {
    // Normalising is done on the text alone: "." and ".." are folded without looking at the disk,
    // so links are not resolved.
    fs::path full = fs::absolute(path).lexically_normal();
    // Without this step "/a/b/" would give "/a/b", the folder itself, instead of "/a". A path
    // ending in ".." needs it too: "/a/b/.." normalises to "/a/".
    if (!full.has_filename() && full.has_relative_path()) {
        full = full.parent_path();  // "a/b/" is the folder b
    }
    // parent_path() of "/" is "/" again, so a root has to be refused explicitly. "/a" still passes
    // and gives "/".
    if (!full.has_relative_path()) {
        throw fs::filesystem_error("no parent folder", path,
                                   std::make_error_code(std::errc::invalid_argument));
    }
    return full.parent_path();
}

/// A mount point field of /proc/self/mounts, where blanks and backslashes are octal escapes.
std::string Unescape(std::string_view field) {
    // The bounds test comes first, so a backslash near the end of the field is never read past and
    // stays as plain text.
    const auto octal = [&](std::size_t k) {
        return k < field.size() && field[k] >= '0' && field[k] <= '7';
    };
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank; "\134" gives 64 + 24 + 4 = 92, a
            // backslash.
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            // Together with the loop's own step this passes all four characters. A decoded
            // backslash is never looked at again, so "\134040" becomes the text "\040" and not a
            // blank.
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

/// Whether `path` (absolute, normal) lies in the tree of mount point `mount`.
bool Within(const std::string& path, const std::string& mount) {
    // The general test below would fail for the root: in "/home" the character after the leading
    // "/" is "h", not another separator.
    if (mount == "/") {
        return true;
    }
    // The prefix must end at a separator or at the end of the path: "/media/usb2" starts with
    // "/media/usb", but its character at index 10 is "2", so it lies elsewhere.
    return path.starts_with(mount) && (path.size() == mount.size() || path[mount.size()] == '/');
}

// A folder at `path` is left alone without an error. For a link to a file the link goes and its
// target stays.
void RemoveFileIfThere(const fs::path& path) {
    if (IsFile(path)) {
        fs::remove(path);
    }
}

void WriteWhole(const fs::path& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    // A stream that could not be opened also tests false here, so a missing folder or a folder
    // standing at `path` ends in this throw too.
    if (!out) {
        throw fs::filesystem_error("cannot write the file", path,
                                   std::error_code(errno, std::generic_category()));
    }
}

}  // namespace

bool FileManager::CreateDirectory(const std::string& dirPath) {
    return Guarded(false, [&] {
        // create_directories returns false when it had nothing to make, so its result says nothing
        // about success; real failures arrive as exceptions.
        if (!fs::is_directory(dirPath)) {
            fs::create_directories(dirPath);
        }
        return true;
    });
}

bool FileManager::CheckFileExist(const std::string& file) {
    return Guarded(false, [&] { return IsFile(file); });
}

bool FileManager::CheckDirExist(const std::string& dirPath) {
    return Guarded(false, [&] { return fs::is_directory(dirPath); });
}

std::string FileManager::GetSubDirectory(const std::string& parentDirPath,
                                         const std::string& /*title*/) {
    return Guarded(std::string(), [&] {
        // The name has a resolution of one second: two calls within the same second return the
        // same path.
        return (fs::path(parentDirPath) / ("REC" + Stamp(LocalNow()))).string();
    });
}

std::string FileManager::CreateSubDirectory(const std::string& parentDirPath,
                                            const std::string& liveName,
                                            const std::string& streamName) {
    return Guarded(std::string(), [&] {
        // With "/data", "a" and "b" this gives "/data/REC_a/b_20210307140509". A second call
        // within the same second finds that folder and returns it again.
        const fs::path folder =
            fs::path(parentDirPath) / ("REC_" + liveName) / (streamName + "_" + Stamp(LocalNow()));
        if (!fs::is_directory(folder)) {
            fs::create_directories(folder);
        }
        return folder.string();
    });
}

bool FileManager::DeleteNouseDirectory(const std::string& dirPath) {
    return Guarded(false, [&] {
        // The whole listing is checked before anything is deleted. A missing path, or one that is
        // not a folder, makes the iterator throw, so a file given by mistake is never removed by
        // the call below.
        for (const fs::directory_entry& entry : fs::directory_iterator(dirPath)) {
            if (!entry.is_directory()) {
                return false;
            }
        }
        fs::remove(dirPath);  // fails on a folder that still holds sub-folders
        return true;
    });
}

std::string FileManager::Get1RootPath(const std::string& dirPath) {
    return Guarded(std::string(), [&] { return ParentOf(dirPath).string(); });
}

std::string FileManager::Get2RootPath(const std::string& dirPath) {
    // The inner result is already absolute. "/a/b/c" gives "/a"; for "/a" the inner call gives
    // "/", the outer one throws, and the result is "".
    return Guarded(std::string(), [&] { return ParentOf(ParentOf(dirPath)).string(); });
}

std::string FileManager::GetFileContent(const std::string& filepath) {
    return Guarded(std::string(), [&] {
        if (!IsFile(filepath)) {
            return std::string();
        }
        // The size is taken once, before reading: a file that grows meanwhile is read up to the
        // old size, and one that shrinks makes the read fall short and throws below. An empty file
        // gives "", just as a missing or unreadable one does; GetFileBytes tells them apart.
        std::string content(fs::file_size(filepath), '\0');
        std::ifstream in(filepath, std::ios::binary);
        in.read(content.data(), static_cast<std::streamsize>(content.size()));
        if (!in) {
            throw fs::filesystem_error("cannot read the file", filepath,
                                       std::error_code(errno, std::generic_category()));
        }
        return content;
    });
}

bool FileManager::CreateContentFile(const std::string& fileFullName, const std::string& content) {
    return Guarded(false, [&] {
        // Removing first makes a new file instead of refilling the old one: a link at this path is
        // replaced rather than written through, and other hard links keep the old content. A
        // folder here is left in place, and the write then fails.
        RemoveFileIfThere(fileFullName);
        WriteWhole(fileFullName, content);
        return true;
    });
}

bool FileManager::CreateContentFile(const std::string& dirPath, const std::string& fileName,
                                    const std::string& content) {
    return CreateContentFile((fs::path(dirPath) / fileName).string(), content);
}

bool FileManager::DeleteFile(const std::string& filepath) {
    return Guarded(false, [&] {
        RemoveFileIfThere(filepath);
        return true;
    });
}

void FileManager::GetDirEmptySpace(const std::string& dirPath, std::string& driveName,
                                   std::int64_t& maxsize, std::int64_t& freesize) {
    // Cleared outside the guard, so that every early return or exception below leaves "", 0 and 0;
    // the outputs are set again only once the figures have been read.
    driveName.clear();
    maxsize = 0;
    freesize = 0;
    // Guarded needs a value to return, so the body hands back a 0 that nobody uses.
    Guarded(0, [&] {
        const std::vector<std::string> drives = GetComputerDrives();
        std::string name;
        std::string mount;
        // "D:\rec" has its colon at index 1, so `name` is "D" and the first mount point containing
        // a capital D is taken, such as "/media/DATA". The caller then gets "D" as the drive name,
        // not the mount point.
        if (const std::size_t colon = dirPath.find(":\\"); colon != std::string::npos) {
            name = dirPath.substr(0, colon);
            for (const std::string& drive : drives) {
                if (drive.find(name) != std::string::npos) {
                    mount = drive;
                    break;
                }
            }
        } else {
            // weakly_canonical resolves links in the part that exists and keeps the rest as text,
            // so a folder not yet created is still matched to the file system it would land on.
            const std::string full = fs::weakly_canonical(fs::absolute(dirPath)).string();
            for (const std::string& drive : drives) {
                // The last of equal mount points is the one in use.
                if (Within(full, drive) && drive.size() >= mount.size()) {
                    // The longest match wins: for "/home/u/x" both "/" and "/home" hold the path,
                    // and "/home" is kept whichever is listed first.
                    mount = drive;
                }
            }
            name = mount;
        }
        if (mount.empty()) {
            return 0;
        }
        struct statvfs figures {};
        if (statvfs(mount.c_str(), &figures) != 0) {
            throw fs::filesystem_error("cannot read the file system's figures", mount,
                                       std::error_code(errno, std::generic_category()));
        }
        driveName = name;
        // f_blocks and f_bfree are counted in units of f_frsize, not f_bsize. Widening before the
        // product matters: 1,000,000 blocks of 4096 bytes are 4,096,000,000, too much for 32
        // signed bits.
        const auto blockSize = static_cast<std::int64_t>(figures.f_frsize);
        maxsize = static_cast<std::int64_t>(figures.f_blocks) * blockSize;
        // f_bfree includes blocks reserved for privileged users, so this can exceed what an
        // ordinary user may still fill.
        freesize = static_cast<std::int64_t>(figures.f_bfree) * blockSize;
        return 0;
    });
}

int FileManager::GetFileCount(const std::string& dirPath) {
    return Guarded(0, [&] {
        if (!fs::is_directory(dirPath)) {
            return 0;
        }
        int count = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(dirPath)) {
            // Links to folders count as folders. A link with a missing target adds one here,
            // although IsFile would deny it.
            count += entry.is_directory() ? 0 : 1;
        }
        return count;
    });
}

std::optional<std::vector<std::uint8_t>> FileManager::GetFileBytes(const std::string& filePath) {
    using Bytes = std::optional<std::vector<std::uint8_t>>;
    // The return type is spelled out because the body returns both nullopt and a vector, from
    // which a lambda can't deduce one type.
    return Guarded(Bytes(), [&]() -> Bytes {
        if (!IsFile(filePath)) {
            return std::nullopt;
        }
        std::ifstream in(filePath, std::ios::binary | std::ios::ate);
        // The stream was opened at its end, so the position is the length; a failed open gives -1.
        const std::streamoff length = in.tellg();
        if (!in || length < 0) {
            throw fs::filesystem_error("cannot read the file", filePath,
                                       std::error_code(errno, std::generic_category()));
        }
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
        // Back to the start, or the read would begin at the end and fail. For an empty file the
        // read of 0 bytes succeeds and the result is an empty vector, distinct from nothing.
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), length);
        if (!in) {
            throw fs::filesystem_error("cannot read the file", filePath,
                                       std::error_code(errno, std::generic_category()));
        }
        return bytes;
    });
}

std::string FileManager::GetFileTimeName(const std::string& srcName) {
    return Guarded(srcName, [&] {
        // Only the last name in the path is searched: "rec.d/clip" has no extension and neither
        // has ".hidden", so the stamp goes at the end. "clip.mp4" is cut to "clip", stamped, and
        // gets ".mp4" back.
        const std::string extension = fs::path(srcName).extension().string();
        return srcName.substr(0, srcName.size() - extension.size()) + MinuteFirstStamp(LocalNow()) +
               extension;
    });
}

bool FileManager::MoveFileByName(const std::string& dirPath, const std::string& srcName,
                                 const std::string& destName) {
    return Guarded(false, [&] {
        const fs::path source = fs::path(dirPath) / srcName;
        const fs::path destination = fs::path(dirPath) / destName;
        // Tested before the destination is touched, so a missing source never costs the existing
        // file.
        if (!IsFile(source)) {
            return false;
        }
        // A folder at the destination survives this, and the rename of a file onto it then throws,
        // which gives false.
        RemoveFileIfThere(destination);
        fs::rename(source, destination);
        return true;
    });
}

std::vector<std::string> FileManager::GetDirectorys(const std::string& dirPath) {
    std::vector<std::string> folders;
    // Not guarded: a missing or unreadable folder throws to the caller, here and in
    // GetExtensionFile.
    for (const fs::directory_entry& entry : fs::directory_iterator(dirPath)) {
        if (entry.is_directory()) {
            folders.push_back(entry.path().string());
        }
    }
    return folders;
}

std::vector<std::string> FileManager::GetExtensionFile(const std::string& dirPath,
                                                       std::span<const std::string_view> exts) {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dirPath)) {
        if (entry.is_directory()) {
            continue;
        }
        // Only the last dot counts: "a.tar.png" gives ".png", while a file named just ".png" has
        // no extension and is not listed.
        const std::string extension = entry.path().extension().string();
        for (std::string_view wanted : exts) {
            if (extension == wanted) {
                files.push_back(entry.path().string());
                // Stops at the first match, so a file is listed once even when `exts` repeats an
                // entry.
                break;
            }
        }
    }
    return files;
}

void FileManager::ClearExtensionFile(const std::string& dirPath,
                                     std::span<const std::string_view> exts) {
    // The list is complete before the first deletion, so no folder iterator runs over a folder
    // that is changing. A failed deletion throws and ends the loop; files removed before it stay
    // removed.
    for (const std::string& file : GetExtensionFile(dirPath, exts)) {
        fs::remove(file);
    }
}

void FileManager::ClearTextureExtensionFiles(const std::string& dirName) {
    ClearExtensionFile(dirName, TextureExtension);
}

std::vector<std::string> FileManager::GetTextureExtensionFiles(const std::string& dirName) {
    return GetExtensionFile(dirName, TextureExtension);
}

std::vector<std::string> FileManager::GetMediaExtensionFiles(const std::string& dirPath) {
    return GetExtensionFile(dirPath, MediaExtension);
}

void FileManager::OpenPathFolder(const std::string& path) {
    // An absolute path starts with "/": xdg-open takes it for a file, never for an option or a
    // URL, and no shell ever sees it.
    const fs::path folder = fs::absolute(path);
    if (!fs::is_directory(folder)) {
        throw fs::filesystem_error(
            "cannot open the folder in the file manager", folder,
            std::make_error_code(fs::exists(folder) ? std::errc::not_a_directory
                                                    : std::errc::no_such_file_or_directory));
    }
    std::string program = "xdg-open";
    std::string argument = folder.string();
    // posix_spawnp wants writable char pointers ended by a null, hence the two local strings
    // instead of literals. They must live until the call returns.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The program is looked up in PATH. The error number is the return value, which is why it is
    // passed on below instead of errno.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), "cannot start xdg-open");
    }
    // The file manager may stay open for long; a thread of its own collects the exit status.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, so it is repeated; any other failure ends the thread.
        // Until the child is waited for, it stays in the process table as a zombie.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

void FileManager::WriteToTxt(const std::string& txt, const std::string& path) {
    Guarded(0, [&] {
        // Unlike CreateContentFile this empties an existing file in place, so its permissions and
        // links remain. The caller gets no sign of failure besides the log line.
        WriteWhole(path, txt + "\n");
        return 0;
    });
}

std::vector<std::string> FileManager::GetComputerDrives() {
    std::ifstream mounts("/proc/self/mounts");
    if (!mounts) {
        throw std::system_error(errno, std::generic_category(), "cannot read /proc/self/mounts");
    }
    std::vector<std::string> drives;
    std::string device, mountPoint, rest;
    // Each line is device, mount point, then further fields. Splitting at blanks works because
    // blanks inside a field are escaped, and getline drops the rest so that the next device starts
    // on a new line. "/dev/sda1 /media/My\040Disk ext4 rw 0 0" adds "/media/My Disk".
    while (mounts >> device >> mountPoint && std::getline(mounts, rest)) {
        // Repeated mount points are kept, in order: GetDirEmptySpace relies on this to pick the
        // last of them.
        drives.push_back(Unescape(mountPoint));
    }
    return drives;
}

}  // namespace Utility
