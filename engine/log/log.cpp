// Listener lists are copied under the lock and called outside it, so a listener may log, add or
// remove listeners without deadlocking. A listener counts the calls in progress: removing it marks
// it ended, so that no call starts any more, then waits for the calls other threads are in, unless
// the removing thread is itself in a listener's call (it would wait for itself).

#include "engine/log/log.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace engine {

std::string_view LogKindName(LogKind kind) {
    switch (kind) {
        case LogKind::Info:
            return "info";
        case LogKind::Warning:
            return "warning";
        case LogKind::Error:
            return "error";
        case LogKind::Assert:
            return "assert";
        case LogKind::Exception:
            return "exception";
    }
    return "info";
}

// The source gives up its log, so its own Reset does nothing and the listener is removed once, by
// the new owner.
LogSubscription::LogSubscription(LogSubscription&& other) noexcept
    : log_(other.log_), id_(other.id_) {
    other.log_ = nullptr;
}

LogSubscription& LogSubscription::operator=(LogSubscription&& other) noexcept {
    if (this != &other) {
        // The listener held so far is removed first; overwriting its id would leave it registered
        // with nobody able to remove it.
        Reset();
        log_ = other.log_;
        id_ = other.id_;
        other.log_ = nullptr;
    }
    return *this;
}

void LogSubscription::Reset() {
    if (log_) {
        log_->Remove(id_);
        log_ = nullptr;
    }
}

namespace {
/// Listener calls the thread is in.
thread_local int callsOnThisThread = 0;
}  // namespace

void Log::Call(Listener& listener, const LogLine& line) {
    ++callsOnThisThread;
    // Counted before ended is read, while Remove sets ended before it reads the count. So either
    // this call sees the end and skips the listener, or Remove sees the call and waits.
    listener.calls.fetch_add(1);
    if (!listener.ended.load()) {
        listener.call(line);
    }
    listener.calls.fetch_sub(1);
    --callsOnThisThread;
}

Log::Log() : mainThread_(std::this_thread::get_id()) {}
Log::~Log() = default;

// Threaded listeners run at once on the writing thread. The others run at once only if that is the
// main thread; otherwise the line waits for DeliverQueued. A main-thread line does not wait for
// queued ones, so it can overtake them.
void Log::Write(LogKind kind, std::string_view message, std::string_view stackTrace) {
    LogLine line{kind, std::string(message), std::string(stackTrace)};
    std::vector<Entry> entries;
    {
        std::lock_guard lock(mutex_);
        if (echo_) {
            // The lengths are passed because a string_view need not end in a null. Printing under
            // the lock keeps the log's own lines from mixing.
            std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogKindName(kind).size()),
                         LogKindName(kind).data(), static_cast<int>(message.size()),
                         message.data());
        }
        entries = entries_;
        if (!OnMainThread()) {
            queued_.push_back(line);
        }
    }
    for (const Entry& e : entries) {
        if (e.threaded) {
            Call(*e.listener, line);
        }
    }
    if (OnMainThread()) {
        DeliverMain(line);
    }
}

void Log::DeliverMain(const LogLine& line) {
    for (const Entry& e : Snapshot()) {
        if (!e.threaded) {
            Call(*e.listener, line);
        }
    }
}

void Log::DeliverQueued() {
    if (!OnMainThread()) {
        return;
    }
    std::vector<LogLine> lines;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue lets other threads go on logging during delivery; what they add
        // waits for the next call.
        lines.swap(queued_);
    }
    for (const LogLine& line : lines) {
        DeliverMain(line);
    }
}

LogSubscription Log::OnLineThreaded(LogListener listener) {
    return Add(std::move(listener), true);
}
LogSubscription Log::OnLineMainThread(LogListener listener) {
    return Add(std::move(listener), false);
}

LogSubscription Log::Add(LogListener listener, bool threaded) {
    std::lock_guard lock(mutex_);
    std::uint64_t id = nextId_++;
    auto entry = std::make_shared<Listener>();
    entry->call = std::move(listener);
    // The shared pointer lets copied lists keep a listener alive after its entry is erased.
    entries_.push_back({id, threaded, std::move(entry)});
    return LogSubscription(this, id);
}

void Log::Remove(std::uint64_t id) {
    std::shared_ptr<Listener> removed;
    {
        std::lock_guard lock(mutex_);
        auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [id](const Entry& e) { return e.id == id; });
        if (found == entries_.end()) {
            return;
        }
        // Kept beyond the lock's scope, so the listener's captured objects are not destroyed while
        // the mutex is held.
        removed = std::move(found->listener);
        entries_.erase(found);
    }
    removed->ended.store(true);
    // The count covers calls to any listener, not just this one: two listeners on two threads
    // removing each other would otherwise wait forever. When the wait is skipped, a call on
    // another thread may still be running on return.
    if (callsOnThisThread == 0) {
        while (removed->calls.load() > 0) {
            std::this_thread::yield();
        }
    }
}

std::vector<Log::Entry> Log::Snapshot() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

}  // namespace engine
