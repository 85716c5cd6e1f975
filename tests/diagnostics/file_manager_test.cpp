/*
 * Checks the file helpers and the application's path strings on a real temporary folder owned by a
 * test engine. The fixture ties the static log to that engine and captures what is written, so a
 * test can tell a quiet "no" from a failure that was reported. Tests put files in place, call a
 * helper with plain strings, then look at the disk itself and at the log lines added since their
 * last look. Opening a folder is checked with a script that takes the place of the desktop's
 * program on PATH. Several tests depend on process-wide state, namely PATH and the current folder,
 * and put it back before they end.
 */
#include "diagnostics/file_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "diagnostics/global_path.h"
#include "diagnostics/log.h"
#include "tests/support/test_engine.h"

namespace Utility {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

// Reads in binary so that the bytes compare exactly. A missing file gives an empty string, which
// FakeFileManager::Record relies on while its program has not written yet.
std::string Read(const fs::path& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

// Members are destroyed in reverse order, so the capture and the binding, which both use the
// engine's log, go before the engine. Keep engine_ declared first.
class FileManagerTest : public ::testing::Test {
protected:
    /// A file at `relative` under the temporary folder, with its folders.
    fs::path Make(const std::string& relative, const std::string& content = "x") {
        fs::path path = Dir() / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // disk before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    const fs::path& Dir() const { return engine_.DataDir(); }
    std::string D() const { return Dir().string(); }
    std::string D(const std::string& relative) const { return (Dir() / relative).string(); }
    /// The information lines written since the last call.
    std::vector<std::string> Reported() {
        std::vector<std::string> lines;
        // Starts at the first line not yet handed out. A check for emptiness therefore speaks only
        // of the steps since the previous call, and each line is returned once.
        for (std::size_t i = seen_; i < log_.Lines().size(); ++i) {
            // A line of another kind fails the test but is still returned, so the caller's own
            // comparison also runs.
            EXPECT_EQ(log_.Lines()[i].kind, engine::LogKind::Info);
            lines.push_back(log_.Lines()[i].message);
        }
        seen_ = log_.Lines().size();
        return lines;
    }

    test::TestEngine engine_;
    Log::Binding binding_ = Log::Bind(engine_->GetLog());
    test::LogCapture log_{engine_->GetLog()};
    std::size_t seen_ = 0;
};

TEST_F(FileManagerTest, FilesAndFoldersAreToldApart) {
    Make("folder/file.txt");
    EXPECT_TRUE(FileManager::CheckFileExist(D("folder/file.txt")));
    EXPECT_FALSE(FileManager::CheckFileExist(D("folder")));
    EXPECT_FALSE(FileManager::CheckFileExist(D("missing")));
    EXPECT_TRUE(FileManager::CheckDirExist(D("folder")));
    EXPECT_FALSE(FileManager::CheckDirExist(D("folder/file.txt")));

    EXPECT_TRUE(FileManager::CreateDirectory(D("a/b/c")));
    EXPECT_TRUE(fs::is_directory(Dir() / "a/b/c"));
    // Creating a folder that is already there counts as success and writes no line.
    EXPECT_TRUE(FileManager::CreateDirectory(D("a/b/c")));
    EXPECT_THAT(Reported(), IsEmpty());
    // A regular file stands where a parent folder is needed, so creation must fail, and this time
    // with a line in the log.
    EXPECT_FALSE(FileManager::CreateDirectory(D("folder/file.txt/sub")));
    EXPECT_THAT(Reported(), ElementsAre(HasSubstr("file.txt")));

    Make("folder/second.txt");
    fs::create_directory(Dir() / "folder/sub");
    // The folder holds file.txt, second.txt and sub. The count is 2 because sub-folders are left
    // out.
    EXPECT_EQ(FileManager::GetFileCount(D("folder")), 2);
    EXPECT_EQ(FileManager::GetFileCount(D("missing")), 0);
    EXPECT_THAT(FileManager::GetDirectorys(D("folder")), ElementsAre(D("folder/sub")));
    // Listing a missing folder throws, whereas counting its files just gives 0. Callers have to
    // handle the two differently.
    EXPECT_THROW(FileManager::GetDirectorys(D("missing")), fs::filesystem_error);
}

TEST_F(FileManagerTest, DeletingFilesAndUnusedFolders) {
    // The result means "no such file is left", so a file that was never there is a success.
    EXPECT_TRUE(FileManager::DeleteFile(D("missing.txt")));
    const fs::path file = Make("file.txt");
    EXPECT_TRUE(FileManager::DeleteFile(file.string()));
    EXPECT_FALSE(fs::exists(file));
    fs::create_directory(Dir() / "folder");
    // A folder given by mistake also returns true, yet it must stay on disk. True is thus no proof
    // that something was removed.
    EXPECT_TRUE(FileManager::DeleteFile(D("folder")));
    EXPECT_TRUE(fs::is_directory(Dir() / "folder")) << "a folder is no file";
    EXPECT_THAT(Reported(), IsEmpty());

    EXPECT_TRUE(FileManager::DeleteNouseDirectory(D("folder")));
    EXPECT_FALSE(fs::exists(Dir() / "folder"));
    Make("used/file.txt");
    // A folder with a file in it is still in use: the answer is false, the file stays, and nothing
    // is logged. The log is what separates this from the failures further down, which also return
    // false.
    EXPECT_FALSE(FileManager::DeleteNouseDirectory(D("used")));
    EXPECT_TRUE(fs::exists(Dir() / "used/file.txt"));
    EXPECT_THAT(Reported(), IsEmpty());

    // Only an empty sub-folder: no files, but the delete itself fails.
    fs::create_directories(Dir() / "parent/empty");
    EXPECT_FALSE(FileManager::DeleteNouseDirectory(D("parent")));
    EXPECT_TRUE(fs::is_directory(Dir() / "parent/empty"));
    EXPECT_THAT(Reported(), ElementsAre(HasSubstr("parent")));
    EXPECT_FALSE(FileManager::DeleteNouseDirectory(D("missing")));
    EXPECT_THAT(Reported(), ElementsAre(HasSubstr("missing")));
}

TEST_F(FileManagerTest, WholeFilesAreWrittenAndReadBack) {
    // The text has multi-byte characters, so a change of encoding would show in the byte
    // comparison as well as an added mark.
    const std::string content = "第一行\nsecond line\n";
    EXPECT_TRUE(FileManager::CreateContentFile(D("text.txt"), content));
    EXPECT_EQ(Read(Dir() / "text.txt"), content) << "not UTF-8 without a byte-order mark";
    // The new text is shorter than the old one. If the file were not truncated, the tail of the
    // first text would follow "short". This overload takes folder and name apart.
    EXPECT_TRUE(FileManager::CreateContentFile(D(), "text.txt", "short"));
    EXPECT_EQ(FileManager::GetFileContent(D("text.txt")), "short");
    const std::optional<std::vector<std::uint8_t>> bytes = FileManager::GetFileBytes(D("text.txt"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "short");
    EXPECT_TRUE(FileManager::CreateContentFile(D("empty.txt"), ""));
    // An empty file gives a vector with no bytes, a missing one gives nullopt. GetFileContent
    // returns an empty string for a missing file, so only the byte form can tell the two apart.
    EXPECT_EQ(FileManager::GetFileBytes(D("empty.txt")), std::vector<std::uint8_t>{});

    EXPECT_EQ(FileManager::GetFileContent(D("missing.txt")), "");
    EXPECT_EQ(FileManager::GetFileBytes(D("missing.txt")), std::nullopt);
    EXPECT_THAT(Reported(), IsEmpty());
    // Missing parent folders are not created on the way; the write fails and is logged.
    EXPECT_FALSE(FileManager::CreateContentFile(D("no/such/folder.txt"), content));
    EXPECT_THAT(Reported(), ElementsAre(HasSubstr("no/such/folder.txt")));

    FileManager::WriteToTxt("a long first text", D("notes.txt"));
    // Each call replaces the whole file and ends it with a line break, hence "short\n" with
    // nothing left of the longer text.
    FileManager::WriteToTxt("short", D("notes.txt"));
    EXPECT_EQ(Read(Dir() / "notes.txt"), "short\n");
    // The call's result is not looked at here; the failure is seen through the log line.
    FileManager::WriteToTxt("lost", D("no/such/notes.txt"));
    EXPECT_THAT(Reported(), ElementsAre(HasSubstr("notes.txt")));

    // A file that can't be read.
    const fs::path locked = Make("locked.txt");
    fs::permissions(locked, fs::perms::none);
    if (!std::ifstream(locked)) {  // root reads anything
        EXPECT_EQ(FileManager::GetFileContent(locked.string()), "");
        EXPECT_EQ(FileManager::GetFileBytes(locked.string()), std::nullopt);
        // Both reads report the file, unlike reads of a missing file, which stay silent.
        EXPECT_THAT(Reported(), ElementsAre(HasSubstr("locked.txt"), HasSubstr("locked.txt")));
    }
}

TEST_F(FileManagerTest, ExtensionsMatchExactlyInListingOrder) {
    for (const char* name : {"x.png", "y.PNG", "z.jpg", "w.png.bak", "v.bmp", "u.jpeg", "t.mkv"}) {
        Make(std::string("media/") + name);
    }
    // A folder with a matching extension, to show that the filter takes files only.
    fs::create_directory(Dir() / "media/folder.png");
    const std::array<std::string_view, 1> upper = {".PNG"};
    EXPECT_THAT(FileManager::GetExtensionFile(D("media"), upper), ElementsAre(D("media/y.PNG")));
    std::vector<std::string> listed;
    // The order of a directory_iterator is unspecified, so the expected list is built by the same
    // kind of walk instead of being written out or sorted. Note that w.png.bak has the extension
    // .bak and is no match.
    for (const auto& entry : fs::directory_iterator(Dir() / "media")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_directory() && (ext == ".jpg" || ext == ".png" || ext == ".bmp")) {
            listed.push_back(entry.path().string());
        }
    }
    EXPECT_EQ(FileManager::GetTextureExtensionFiles(D("media")), listed);
    EXPECT_THAT(FileManager::GetMediaExtensionFiles(D("media")), ElementsAre(D("media/t.mkv")));

    FileManager::ClearTextureExtensionFiles(D("media"));
    EXPECT_THAT(FileManager::GetTextureExtensionFiles(D("media")), IsEmpty());
    // Seven files were made and x.png, z.jpg and v.bmp were cleared, which leaves four. The
    // folder.png folder is not in the count.
    EXPECT_EQ(FileManager::GetFileCount(D("media")), 4);  // y.PNG w.png.bak u.jpeg t.mkv
    EXPECT_THROW(FileManager::ClearTextureExtensionFiles(D("missing")), fs::filesystem_error);
}

TEST_F(FileManagerTest, MovingByNameInsideAFolder) {
    Make("dir/kept.txt", "destination");
    // With no source, the move must fail before it touches the destination; otherwise kept.txt
    // would be lost for nothing.
    EXPECT_FALSE(FileManager::MoveFileByName(D("dir"), "missing.txt", "kept.txt"));
    EXPECT_EQ(Read(Dir() / "dir/kept.txt"), "destination");
    Make("dir/new.txt", "source");
    // An existing destination is overwritten, and the source name is gone afterwards.
    EXPECT_TRUE(FileManager::MoveFileByName(D("dir"), "new.txt", "kept.txt"));
    EXPECT_EQ(Read(Dir() / "dir/kept.txt"), "source");
    EXPECT_FALSE(fs::exists(Dir() / "dir/new.txt"));
    EXPECT_THAT(Reported(), IsEmpty());
}

TEST_F(FileManagerTest, ParentsAreAbsoluteAndARootHasNone) {
    EXPECT_EQ(FileManager::Get1RootPath("/a/b/c"), "/a/b");
    // A trailing slash does not count as a level. The parent_path of std::filesystem alone would
    // give "/a/b/c" here.
    EXPECT_EQ(FileManager::Get1RootPath("/a/b/c/"), "/a/b");
    EXPECT_EQ(FileManager::Get2RootPath("/a/b/c"), "/a");
    EXPECT_EQ(FileManager::Get1RootPath("relative/child"),
              (fs::current_path() / "relative").string());
    EXPECT_EQ(FileManager::Get1RootPath("/a"), "/");
    EXPECT_THAT(Reported(), IsEmpty());
    EXPECT_EQ(FileManager::Get1RootPath("/"), "");
    // The first step up from "/a" gives "/", and the second finds no parent, so the result is
    // empty and one line is logged. Together with the call above that makes the two lines expected
    // below.
    EXPECT_EQ(FileManager::Get2RootPath("/a"), "");
    EXPECT_THAT(Reported(), ElementsAre(HasSubstr("no parent"), HasSubstr("no parent")));
}

TEST_F(FileManagerTest, TimeStampedNames) {
    // Two calls within one second give the same folder (retried when a second ends between).
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The names carry the time to the second, so they are compared only if the clock still
        // shows the same second after both calls. The differing second arguments show that it has
        // no effect on the name.
        const std::time_t before = std::time(nullptr);
        const std::string first = FileManager::GetSubDirectory(D(), "unused");
        const std::string second = FileManager::GetSubDirectory(D(), "other");
        if (std::time(nullptr) == before) {
            EXPECT_EQ(first, second);
            break;
        }
    }
    EXPECT_THAT(FileManager::GetSubDirectory(D(), ""), MatchesRegex(D() + "/REC[0-9]{14}"));
    EXPECT_THAT(Reported(), IsEmpty());
    EXPECT_FALSE(fs::exists(Dir() / "REC"));

    const std::string made = FileManager::CreateSubDirectory(D(), "live", "stream");
    EXPECT_THAT(made, MatchesRegex(D() + "/REC_live/stream_[0-9]{14}"));
    EXPECT_TRUE(fs::is_directory(made));
    // A regular file with this name makes it impossible to create folders below it, so the result
    // is an empty string and a log line.
    Make("blocked");
    EXPECT_EQ(FileManager::CreateSubDirectory(D("blocked"), "live", "stream"), "");
    EXPECT_THAT(Reported(), ElementsAre(HasSubstr("blocked")));

    // year, minute, day, 12-hour clock hour, minute, second, second
    const std::string named = FileManager::GetFileTimeName("dir/a.png");
    ASSERT_THAT(named, MatchesRegex("dir/a[0-9]{16}\\.png"));
    // "dir/a" is 5 characters long, so the 16 digits start at index 5. Within the stamp the minute
    // is at 4 and again at 10, and the second is at 12 and again at 14.
    const std::string stamp = named.substr(5, 16);
    EXPECT_EQ(stamp.substr(4, 2), stamp.substr(10, 2));
    EXPECT_EQ(stamp.substr(12, 2), stamp.substr(14, 2));
    const int hour = std::stoi(stamp.substr(8, 2));
    // On a 12-hour clock midnight and noon are 12, so 0 must not appear.
    EXPECT_TRUE(hour >= 1 && hour <= 12) << stamp;
    // Without an extension the digits simply end the name.
    EXPECT_THAT(FileManager::GetFileTimeName("noext"), MatchesRegex("noext[0-9]{16}"));
}

TEST_F(FileManagerTest, DrivesAreTheMountedFileSystems) {
    const std::vector<std::string> drives = FileManager::GetComputerDrives();
    EXPECT_THAT(drives, ::testing::Contains("/"));

    std::string drive;
    // Starting from -1 makes the checks below fail if the call leaves either number unset.
    std::int64_t total = -1, free = -1;
    FileManager::GetDirEmptySpace(D(), drive, total, free);
    // Links are resolved first, so that the path can begin with the mount point. The added slash
    // keeps the comparison valid for a drive that ends in one.
    EXPECT_THAT(fs::canonical(Dir()).string() + "/", ::testing::StartsWith(drive));
    EXPECT_GT(total, 0);
    EXPECT_GE(free, 0);
    EXPECT_LE(free, total);

    // A drive letter that names no mounted file system.
    char letter = 'A';
    // Looks for a capital letter that occurs in no mount path, stopping at Z at the latest.
    while (letter < 'Z' && std::any_of(drives.begin(), drives.end(), [&](const std::string& d) {
               return d.find(letter) != std::string::npos;
           })) {
        ++letter;
    }
    // The three outputs still hold the values of the previous call, so the checks below also show
    // that a failed lookup resets them.
    FileManager::GetDirEmptySpace(std::string(1, letter) + ":\\games", drive, total, free);
    EXPECT_EQ(drive, "");
    EXPECT_EQ(total, 0);
    EXPECT_EQ(free, 0);
    EXPECT_THAT(Reported(), IsEmpty());
}

/// A stand-in xdg-open on PATH that writes the number of its arguments and then each argument,
/// one a line, to a file (with shell built-ins only: PATH holds nothing else).
class FakeFileManager {
public:
    explicit FakeFileManager(const fs::path& dir) : record_(dir / "opened.txt") {
        fs::create_directories(dir / "bin");
        const fs::path program = dir / "bin/xdg-open";
        // The printf format is reused for each argument, so one argument gives two lines: "1" and
        // then its text. The record's path is in single quotes, which keeps the shell from
        // expanding it.
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record_.string() +
                                      "'\n";
        fs::permissions(program, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        // PATH is replaced, not extended, so a real xdg-open on the machine cannot be started. The
        // old value was copied before, as setenv may invalidate the pointer from getenv.
        setenv("PATH", (dir / "bin").c_str(), 1);
    }
    ~FakeFileManager() { setenv("PATH", oldPath_.c_str(), 1); }

    /// What the program was given, once it has written all of it.
    std::vector<std::string> Record() const {
        std::vector<std::string> lines;
        // The program is a separate process, so its file may be missing or incomplete at first.
        // This polls for about ten seconds (1000 times 10 ms) and then returns what it last read,
        // so the caller's comparison fails with that content.
        for (int i = 0; i < 1000; ++i) {
            lines.clear();
            std::istringstream text(Read(record_));
            for (std::string line; std::getline(text, line);) {
                lines.push_back(line);
            }
            // The first line states how many must follow: "1" means two lines in all.
            if (!lines.empty() && lines.size() == std::stoul(lines[0]) + 1) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }

private:
    fs::path record_;
    std::string oldPath_;
};

TEST_F(FileManagerTest, TheFolderIsOpenedWithoutAShell) {
    // If a shell ever read this name, the touch commands would leave files behind, or the quotes
    // would split or change the argument.
    const fs::path folder = Dir() / "we$(touch pwned); `touch pwned2` 'x\" -y";
    fs::create_directories(folder);
    {
        FakeFileManager fake(Dir() / "fake");
        FileManager::OpenPathFolder(folder.string());
        EXPECT_THAT(fake.Record(), ElementsAre("1", folder.string()));
    }
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(Dir() / "pwned"));

    fs::create_directory(Dir() / "-x");
    {
        // A folder of its own gives this run a fresh record file; the one from the run above would
        // satisfy Record at once.
        FakeFileManager fake(Dir() / "relative");
        const fs::path cwd = fs::current_path();
        fs::current_path(Dir());
        FileManager::OpenPathFolder("-x");  // made absolute: never read as an option
        // The current folder belongs to the whole process, so it is restored before the check.
        fs::current_path(cwd);
        EXPECT_THAT(fake.Record(), ElementsAre("1", D("-x")));
    }

    EXPECT_THROW(FileManager::OpenPathFolder(D("missing")), fs::filesystem_error);
    const char* path = std::getenv("PATH");
    const std::string oldPath = path ? path : "";
    // This folder does not exist, so the program cannot be found and starting it must throw.
    setenv("PATH", D("nothing-here").c_str(), 1);
    EXPECT_THROW(FileManager::OpenPathFolder(D()), std::system_error);
    setenv("PATH", oldPath.c_str(), 1);
}

TEST(GlobalPathTest, PathsComeFromTheApplication) {
    test::TestEngine engine;
    const GlobalPath paths(engine->GetApplication());
    const std::string data = engine.DataDir().string();
    EXPECT_EQ(paths.ASSET_DATA_PATH, data);
    EXPECT_EQ(paths.TABLE_PATH, data + "/Datas/");
    // The doubled slash is part of the expected string. POSIX treats it as one, but the comparison
    // is on text, so joining the parts in another way would fail here.
    EXPECT_EQ(paths.DATA_PATH, data + "//UserData.json");
    EXPECT_EQ(paths.ACHIEVEMENT, data + "//achievement.json");
    EXPECT_EQ(paths.LANGUAGE_PATH, "Language/Default");
    EXPECT_EQ(paths.STREAMING_ASSETS_PATH(), "jar:file://" + data + "!/assets/");
}

}  // namespace
}  // namespace Utility
