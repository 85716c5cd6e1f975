#pragma once
// A static toolbox of file and folder operations on the local file system: existence tests,
// folders with time-stamped names, whole-file reads and writes, extension filters, and the
// figures of the mounted file systems. Paths are UTF-8 texts; joining follows std::filesystem
// (a separator goes in unless the first part ends with one; a rooted second part replaces the
// first).
//
// Guarded operations never throw: they write the error's message to the engine log as an
// information line (through Utility::Log) and return their failure value, named at each. The
// others let std::filesystem::filesystem_error or std::system_error pass to the caller.
//
// This platform has no drive letters: its "drives" are its mounted file systems, named by their
// mount points in the order /proc/self/mounts lists them, and a path's drive is the mounted file
// system that holds it. The desktop's file manager is started through xdg-open.
//
// No state beyond the constants; any thread.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Utility {

class FileManager {
public:
    FileManager() = delete;

    static constexpr std::array<std::string_view, 3> TextureExtension = {".jpg", ".png", ".bmp"};
    static constexpr std::array<std::string_view, 3> MediaExtension = {".mp4", ".rmvb", ".mkv"};
    /// File-dialog filters (description, a bar, patterns); data only.
    static constexpr std::string_view TextureFilter = "图片文件|*.bmp;*.jpg;*.jpeg;*.png";
    static constexpr std::string_view MediaFilter = "视频文件|*.rmvb;*.mp4;*.mkv";

    /// Creates the folder with any missing parents unless it exists; true. Guarded: false.
    static bool CreateDirectory(const std::string& dirPath);
    /// Whether a file (anything but a folder) exists there. Guarded: false.
    static bool CheckFileExist(const std::string& file);
    /// Whether a folder exists there. Guarded: false.
    static bool CheckDirExist(const std::string& dirPath);
    /// `parentDirPath` joined with "REC" + the local time as yyyyMMddHHmmss; creates nothing and
    /// ignores `title`. Guarded: "".
    static std::string GetSubDirectory(const std::string& parentDirPath, const std::string& title);
    /// parentDirPath / "REC_" + liveName / streamName + "_" + yyyyMMddHHmmss, created with its
    /// parents; returns it. Guarded: "".
    static std::string CreateSubDirectory(const std::string& parentDirPath,
                                          const std::string& liveName,
                                          const std::string& streamName);
    /// Deletes the folder when it holds no files directly (it must then hold no sub-folders
    /// either: deleting one that does fails) and returns true; false when it holds files.
    /// Guarded: false.
    static bool DeleteNouseDirectory(const std::string& dirPath);
    /// The absolute path of the folder that holds `dirPath` (a trailing separator is ignored).
    /// Guarded: "" (also for a root, which has no parent).
    static std::string Get1RootPath(const std::string& dirPath);
    /// The parent of that parent. Guarded: "".
    static std::string Get2RootPath(const std::string& dirPath);
    /// The whole file's bytes as UTF-8 text, unchanged; "" when there is no such file.
    /// Guarded: "".
    static std::string GetFileContent(const std::string& filepath);
    /// Deletes any existing file, creates it anew (its folder must exist) and writes `content`
    /// (no byte-order mark); true. Guarded: false.
    static bool CreateContentFile(const std::string& fileFullName, const std::string& content);
    static bool CreateContentFile(const std::string& dirPath, const std::string& fileName,
                                  const std::string& content);
    /// Deletes the file if there is one; true also when there was none (or a folder stands there,
    /// which is left alone). Guarded: false.
    static bool DeleteFile(const std::string& filepath);
    /// The mounted file system that holds `dirPath`: its mount point, total size and free space
    /// in bytes. A Windows path with a drive letter ("D:\...") looks for the first mount point
    /// whose name contains the letter, as on Windows. Nothing found: "", 0, 0. Guarded: "", 0, 0.
    static void GetDirEmptySpace(const std::string& dirPath, std::string& driveName,
                                 std::int64_t& maxsize, std::int64_t& freesize);
    /// Files (anything but folders) directly in the folder; 0 when it does not exist.
    /// Guarded: 0.
    static int GetFileCount(const std::string& dirPath);
    /// The whole file; nothing when there is no such file. Guarded: nothing.
    static std::optional<std::vector<std::uint8_t>> GetFileBytes(const std::string& filePath);
    /// `srcName` without its extension + the local time as "yyyymmddhhmmssss" + the extension.
    /// The pattern is taken literally: year, minute, day, hour on the 12-hour clock, minute,
    /// second, second (14:05:09 on 7 March 2021 gives 2021050702050909). Guarded: `srcName`.
    static std::string GetFileTimeName(const std::string& srcName);
    /// Within `dirPath`: when `srcName` exists, deletes any `destName` and renames `srcName` to
    /// it, true; otherwise false and nothing changes. Guarded: false.
    static bool MoveFileByName(const std::string& dirPath, const std::string& srcName,
                               const std::string& destName);
    /// Full paths of the folder's direct sub-folders, in the order the folder lists them.
    static std::vector<std::string> GetDirectorys(const std::string& dirPath);
    /// Full paths of the files directly in the folder whose extension, dot included, equals one
    /// of `exts` exactly (case counts), in the order the folder lists them.
    static std::vector<std::string> GetExtensionFile(const std::string& dirPath,
                                                     std::span<const std::string_view> exts);
    /// Deletes every file GetExtensionFile would list.
    static void ClearExtensionFile(const std::string& dirPath,
                                   std::span<const std::string_view> exts);
    static void ClearTextureExtensionFiles(const std::string& dirName);
    static std::vector<std::string> GetTextureExtensionFiles(const std::string& dirName);
    static std::vector<std::string> GetMediaExtensionFiles(const std::string& dirPath);
    /// Opens the folder in the desktop's file manager: runs xdg-open with the folder's absolute
    /// path as its one argument, without a shell, and does not wait for it. Throws
    /// filesystem_error when there is no such folder and system_error when xdg-open can't be
    /// started.
    static void OpenPathFolder(const std::string& path);
    /// Writes `txt` and a line end as the file's whole content, creating it if missing.
    /// Guarded: nothing.
    static void WriteToTxt(const std::string& txt, const std::string& path);
    /// The mount points of the mounted file systems, in the order the system lists them.
    static std::vector<std::string> GetComputerDrives();
};

}  // namespace Utility
