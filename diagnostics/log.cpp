// The helper and the bound engine log are atomics, so a call from any thread reads each once
// and never sees a half-made change.

#include "diagnostics/log.h"

#include <atomic>
#include <cstdio>

#include "engine/platform/atomic_shared_ptr.h"

namespace Utility {

namespace {

engine::AtomicSharedPtr<Log::ILogHelper> s_LogHelper;
std::atomic<engine::Log*> s_EngineLog{nullptr};

}  // namespace

void Log::SetLogHelper(std::shared_ptr<ILogHelper> logHelper) {
    s_LogHelper.store(std::move(logHelper));
}

std::shared_ptr<Log::ILogHelper> Log::InstalledHelper() {
    return s_LogHelper.load();
}

Log::Binding Log::Bind(engine::Log& log) {
    return Binding(s_EngineLog.exchange(&log));
}

Log::Binding::~Binding() {
    s_EngineLog.store(previous_);
}

void Log::WriteEngine(engine::LogKind kind, std::string_view message) {
    if (engine::Log* log = s_EngineLog.load()) {
        log->Write(kind, message);
        return;
    }
    const std::string_view name = engine::LogKindName(kind);
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message.size()), message.data());
}

}  // namespace Utility
