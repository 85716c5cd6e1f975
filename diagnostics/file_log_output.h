#pragma once
// The file writer of the file log: one text file per start, <data>//Log/Q<start time>.log, fed
// by a writer thread of its own. Log() only appends the formatted line to a text under a short
// lock; the writer thread, woken by the first line, lets a batch gather for a moment, takes
// everything appended and writes it with one write to the file (unbuffered, so every line is in
// the file as soon as its batch is, about a millisecond after it was logged), the messages in
// the order they came. Error lines are written as a dotted block with their stack
// trace; every other line as its message alone. No time stamp or level is added.
//
// Close() stops the writer after it has written everything queued before the call, then closes
// the file; lines queued afterwards are dropped. The constructor registers Close on the given
// application-quit list, which therefore must not be run after the output is gone.
//
// Threading: Log() from any thread; the constructor, Close() and the destructor from one thread
// (the main thread).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class LifeCircleEvent;

namespace Utility {

enum class FIleLogLevel : std::int32_t { LOG = 1, WARNING = 2, ASSERT = 3, ERROR = 4, Max = 5 };

/// One captured message, as an output is handed it: the texts only need to live for the call
/// (the output copies what it keeps).
struct LogData {
    std::string_view Log;
    std::string_view Trace;
    FIleLogLevel Level = FIleLogLevel::LOG;
};

class ILogOutput {
public:
    virtual ~ILogOutput() = default;
    virtual void Log(LogData logData) = 0;
    virtual void Close() = 0;
};

class FileLogOutput : public ILogOutput {
public:
    /// The folder of the log files, under the data folder.
    static constexpr std::string_view logPath = "Log";

    /// Creates the Log folder under `dataPath` when missing, deletes an older file of the same
    /// name (a start within the same second), opens a new file named after `startTime` (local
    /// time), starts the writer thread and adds Close to `onApplicationQuit`. Throws
    /// std::filesystem::filesystem_error or std::runtime_error, naming the path, when the folder
    /// or the file can't be made; nothing is left running or registered then.
    FileLogOutput(const std::filesystem::path& dataPath, LifeCircleEvent& onApplicationQuit,
                  std::chrono::system_clock::time_point startTime);
    /// Closes the output when Close has not run yet.
    ~FileLogOutput() override;
    FileLogOutput(const FileLogOutput&) = delete;
    FileLogOutput& operator=(const FileLogOutput&) = delete;

    /// Queues one message for the writer; dropped once Close has begun.
    void Log(LogData logData) override;
    /// Wakes the writer, lets it write everything queued, waits for it and closes the file.
    /// Later calls do nothing.
    void Close() override;

    /// "<data path>/" + "/Log/" + file name + ".log".
    const std::string& FilePath() const { return filePath_; }
    /// "Q" followed by year, month, day, hour (0 to 23), minute and second of `time` in local
    /// time, as decimal numbers without leading zeros and with nothing between them: 5 March 2019
    /// at 09:07:02 gives "Q201935972".
    static std::string FileName(std::chrono::system_clock::time_point time);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    void WriteLog();
    /// Appends one message, formatted, to `text`.
    static void Format(const LogData& data, std::string& text);
    void WriteBatch();

    std::string m_devicePath;
    std::string filePath_;
    std::string mWaitingLog;  // formatted lines not yet taken by the writer; guarded by mLogLock
    std::string mWritingLog;  // the batch the writer is writing: the writer thread's alone
    std::mutex mLogLock;
    /// How long the writer lets a batch gather after its first line, and the size at which it
    /// stops waiting: a line is in the file within about this time.
    static constexpr std::chrono::milliseconds kGatherTime{1};
    static constexpr std::size_t kBatchBytes = std::size_t{256} * 1024;

    std::condition_variable mLogSignal;  // waited on with mLogLock
    bool mIsRunning = false;             // guarded by mLogLock
    bool writerIdle_ = false;       // guarded by mLogLock: the writer sleeps with nothing queued
    bool writerGathering_ = false;  // guarded by mLogLock: the writer waits for a batch to fill
    std::unique_ptr<std::FILE, FileCloser> mLogWriter;
    bool writeFailed_ = false;  // the writer reported a failed write once
    std::thread mFileLogThread;
    bool closed_ = false;  // Close has run (main thread)
};

}  // namespace Utility
