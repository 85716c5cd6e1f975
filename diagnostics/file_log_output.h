#pragma once
// The file writer of the file log: one text file per start, <data>//Log/Q<start time>.log, fed
// by a writer thread of its own. Log() only queues the line under a short lock; the writer thread
// takes everything queued at each hand-over and writes it with one write to the file (unbuffered,
// so every line is in the file as soon as its batch is), the messages in the order they came.
// Error lines are written as a dotted block with their stack trace; every other line as its
// message alone. No time stamp or level is added.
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
#include <vector>

class LifeCircleEvent;

namespace Utility {

enum class FIleLogLevel : std::int32_t { LOG = 1, WARNING = 2, ASSERT = 3, ERROR = 4, Max = 5 };

/// One captured message.
struct LogData {
    std::string Log;
    std::string Trace;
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
    /// Appends one message, formatted, to the batch.
    void Format(const LogData& data);
    void WriteBatch();

    std::string m_devicePath;
    std::string filePath_;
    std::vector<LogData> mWaitingLogQueue;  // guarded by mLogLock
    std::vector<LogData> mWritingLogQueue;  // the writer thread's alone
    std::mutex mLogLock;
    std::condition_variable mLogSignal;  // waited on with mLogLock
    bool mIsRunning = false;             // guarded by mLogLock
    bool writerWaiting_ = false;         // guarded by mLogLock: the writer sleeps on mLogSignal
    std::unique_ptr<std::FILE, FileCloser> mLogWriter;
    std::string batch_;         // the writer's formatted batch
    bool writeFailed_ = false;  // the writer reported a failed write once
    std::thread mFileLogThread;
    bool closed_ = false;  // Close has run (main thread)
};

}  // namespace Utility
