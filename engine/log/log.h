#pragma once
// The engine log: every part of the program writes its diagnostic lines here. Lines go to stderr
// (unless muted) and to two kinds of listener: threaded listeners are called at once on the thread
// that logged; main-thread listeners are called on the main thread, at once when the main thread
// logged and otherwise at the start of the next frame. Write() is safe from any thread; listeners
// may add or remove listeners (one added hears from the next line on; one removed hears no more).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

enum class LogKind { Info, Warning, Error, Assert, Exception };

/// The lower-case name of a kind ("info", "warning", "error", "assert", "exception").
std::string_view LogKindName(LogKind kind);

struct LogLine {
    LogKind kind = LogKind::Info;
    std::string message;
    std::string stackTrace;
};

using LogListener = std::function<void(const LogLine&)>;

class Log;

/// Keeps a listener registered for as long as it lives; it must not outlive its Log. Move-only.
class LogSubscription {
public:
    LogSubscription() = default;
    LogSubscription(Log* log, std::uint64_t id) : log_(log), id_(id) {}
    LogSubscription(LogSubscription&& other) noexcept;
    LogSubscription& operator=(LogSubscription&& other) noexcept;
    LogSubscription(const LogSubscription&) = delete;
    LogSubscription& operator=(const LogSubscription&) = delete;
    ~LogSubscription() { Reset(); }
    void Reset();
    bool Active() const { return log_ != nullptr; }

private:
    Log* log_ = nullptr;
    std::uint64_t id_ = 0;
};

class Log {
public:
    /// The thread that constructs the log is its main thread.
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Write(LogKind kind, std::string_view message, std::string_view stackTrace = {});
    void Info(std::string_view message) { Write(LogKind::Info, message); }
    void Warning(std::string_view message) { Write(LogKind::Warning, message); }
    void Error(std::string_view message) { Write(LogKind::Error, message); }

    /// Called on the logging thread, for every line, from any thread, possibly at once on
    /// several threads: the listener must be thread-safe. Ending its subscription waits for the
    /// calls other threads are making to it, so what it captures may go right after; it must
    /// therefore not wait for the thread that ends it. A subscription ended from within a
    /// listener's call does not wait: a line another thread is delivering can still reach it.
    [[nodiscard]] LogSubscription OnLineThreaded(LogListener listener);
    /// Called on the main thread only; subscribe and end the subscription there. Once it has
    /// ended no further line arrives.
    [[nodiscard]] LogSubscription OnLineMainThread(LogListener listener);

    /// Delivers the lines other threads logged to the main-thread listeners. The frame loop calls
    /// this once a frame; it is a no-op off the main thread.
    void DeliverQueued();

    /// Lines also go to stderr unless muted (tests mute it to keep their output readable).
    void SetEchoToStderr(bool echo) { echo_ = echo; }
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

private:
    friend class LogSubscription;
    /// A listener, with the calls in progress and whether its subscription ended.
    struct Listener {
        LogListener call;
        std::atomic<int> calls{0};
        std::atomic<bool> ended{false};
    };
    struct Entry {
        std::uint64_t id;
        bool threaded;
        std::shared_ptr<Listener> listener;
    };
    static void Call(Listener& listener, const LogLine& line);
    LogSubscription Add(LogListener listener, bool threaded);
    void Remove(std::uint64_t id);
    std::vector<Entry> Snapshot() const;
    void DeliverMain(const LogLine& line);

    std::thread::id mainThread_;
    std::atomic<bool> echo_{true};
    mutable std::mutex mutex_;  // guards entries_, nextId_, queued_ and the stderr write
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    std::vector<LogLine> queued_;
};

}  // namespace engine
