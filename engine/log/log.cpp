// Listener lists are copied under the lock and called outside it, so a listener may log, add or
// remove listeners without deadlocking; a removed listener may still receive the line that was
// being dispatched when it was removed.

#include "engine/log/log.h"

#include <cstdio>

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

LogSubscription::LogSubscription(LogSubscription&& other) noexcept
    : log_(other.log_), id_(other.id_) {
    other.log_ = nullptr;
}

LogSubscription& LogSubscription::operator=(LogSubscription&& other) noexcept {
    if (this != &other) {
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

Log::Log() : mainThread_(std::this_thread::get_id()) {}
Log::~Log() = default;

void Log::Write(LogKind kind, std::string_view message, std::string_view stackTrace) {
    LogLine line{kind, std::string(message), std::string(stackTrace)};
    std::vector<Entry> entries;
    {
        std::lock_guard lock(mutex_);
        if (echo_) {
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
            (*e.listener)(line);
        }
    }
    if (OnMainThread()) {
        DeliverMain(line);
    }
}

void Log::DeliverMain(const LogLine& line) {
    for (const Entry& e : Snapshot()) {
        if (!e.threaded) {
            (*e.listener)(line);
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
    entries_.push_back({id, threaded, std::make_shared<LogListener>(std::move(listener))});
    return LogSubscription(this, id);
}

void Log::Remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

std::vector<Log::Entry> Log::Snapshot() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

}  // namespace engine
