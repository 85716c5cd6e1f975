// The two texts are swapped rather than copied: the logging threads append their formatted lines
// to the waiting text under mLogLock, the writer takes the whole of it in one swap and writes it
// without the lock. Both keep their capacity across swaps, so once warmed up a logged line costs
// the copy of its bytes and nothing else (no allocation on either thread); a line wakes the
// writer only when it sleeps, and the writer hands each batch to the file in one write.
//
// Close sets mIsRunning under the lock and signals: the writer wakes even when nothing is queued,
// drains whatever was queued before, and only leaves once the waiting text is empty after the
// stop. Close then joins it and closes the file, so the last write always comes before the close.

#include "diagnostics/file_log_output.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "common/life_circle_callbacks.h"

namespace Utility {

FileLogOutput::FileLogOutput(const std::filesystem::path& dataPath,
                             LifeCircleEvent& onApplicationQuit,
                             std::chrono::system_clock::time_point startTime)
    : m_devicePath(dataPath.string() + "/") {
    filePath_ = m_devicePath + "/" + std::string(logPath) + "/" + FileName(startTime) + ".log";
    const std::filesystem::path file(filePath_);
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::remove(file);
    // "e": the descriptor is not inherited by programs the game starts.
    mLogWriter.reset(std::fopen(filePath_.c_str(), "wbe"));
    if (!mLogWriter) {
        throw std::runtime_error("cannot open the log file " + filePath_ + ": " +
                                 std::strerror(errno));
    }
    // The writer hands whole batches to the file: no stdio buffer in between.
    std::setvbuf(mLogWriter.get(), nullptr, _IONBF, 0);
    // Room for a full batch and what comes while it is written, so that a logged line seldom
    // makes the text grow (a copy of all of it, and fresh pages).
    mWaitingLog.reserve(2 * kBatchBytes);
    mWritingLog.reserve(2 * kBatchBytes);
    mIsRunning = true;
    mFileLogThread = std::thread([this] { WriteLog(); });
    // Last, so that a failed start leaves nothing registered.
    try {
        onApplicationQuit.Add(LifeCircleCallback::Of<FileLogOutput>(this, &FileLogOutput::Close));
    } catch (...) {
        Close();
        throw;
    }
}

FileLogOutput::~FileLogOutput() {
    Close();
}

std::string FileLogOutput::FileName(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    return "Q" + std::to_string(local.tm_year + 1900) + std::to_string(local.tm_mon + 1) +
           std::to_string(local.tm_mday) + std::to_string(local.tm_hour) +
           std::to_string(local.tm_min) + std::to_string(local.tm_sec);
}

void FileLogOutput::Log(LogData logData) {
    bool wake = false;
    {
        std::lock_guard lock(mLogLock);
        if (!mIsRunning) {
            return;
        }
        const std::size_t before = mWaitingLog.size();
        Format(logData, mWaitingLog);
        // An idle writer is woken by the first line; one that is gathering a batch only when the
        // batch has grown full; a busy one takes the line with its next swap.
        wake = std::exchange(writerIdle_, false) ||
               (writerGathering_ && before < kBatchBytes && mWaitingLog.size() >= kBatchBytes);
    }
    if (wake) {
        mLogSignal.notify_one();
    }
}

void FileLogOutput::Close() {
    if (closed_) {
        return;
    }
    closed_ = true;
    {
        std::lock_guard lock(mLogLock);
        mIsRunning = false;
    }
    mLogSignal.notify_one();
    mFileLogThread.join();
    mLogWriter.reset();
}

void FileLogOutput::WriteLog() {
    for (;;) {
        {
            std::unique_lock lock(mLogLock);
            while (mWaitingLog.empty() && mIsRunning) {
                writerIdle_ = true;
                mLogSignal.wait(lock);
            }
            writerIdle_ = false;
            if (mWaitingLog.empty()) {
                return;  // stopped, and everything queued is written
            }
            // Lines come in bursts: a moment's wait gathers the rest of the burst into this
            // batch, so the loggers seldom pay for waking the writer.
            writerGathering_ = true;
            mLogSignal.wait_for(lock, kGatherTime, [this] {
                return !mIsRunning || mWaitingLog.size() >= kBatchBytes;
            });
            writerGathering_ = false;
            std::swap(mWaitingLog, mWritingLog);
        }
        WriteBatch();
        mWritingLog.clear();
    }
}

void FileLogOutput::Format(const LogData& data, std::string& text) {
    if (data.Level == FIleLogLevel::ERROR) {
        text.append("............\n").append(data.Log).append("\n");
        text.append(data.Trace).append("\n..............\n");
    } else {
        text.append(data.Log).append("\n");
    }
}

void FileLogOutput::WriteBatch() {
    std::FILE* file = mLogWriter.get();
    if (std::fwrite(mWritingLog.data(), 1, mWritingLog.size(), file) == mWritingLog.size()) {
        return;
    }
    // Not through the engine log: the line would come straight back here.
    if (!writeFailed_) {
        writeFailed_ = true;
        std::cerr << "file log: cannot write to " << filePath_ << ": " << std::strerror(errno)
                  << "; lines are being lost\n";
    }
    std::clearerr(file);
}

}  // namespace Utility
