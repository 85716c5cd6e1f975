// Creation runs in the order that keeps the handlers quiet until everything they use exists: the
// level table and the main thread's id are members set first, then the output (which may throw:
// nothing is subscribed yet), then the two subscriptions. The engine's end, last, unsubscribes
// them: the engine log goes with its engine, whether or not the game saw the quit.

#include "diagnostics/file_log.h"

#include <chrono>

#include "diagnostics/game_attachment.h"
#include "diagnostics/log.h"
#include "engine/app/engine.h"

namespace Utility {

FileLog::FileLog()
    : logTypeLevelDict{{engine::LogKind::Info, FIleLogLevel::LOG},
                       {engine::LogKind::Warning, FIleLogLevel::WARNING},
                       {engine::LogKind::Assert, FIleLogLevel::ASSERT},
                       {engine::LogKind::Error, FIleLogLevel::ERROR},
                       {engine::LogKind::Exception, FIleLogLevel::ERROR}},
      mainThreadID(std::this_thread::get_id()) {
    LifeCircleHost& controller = RequireGameController("the file log");
    engine::Engine& engine = controller.HostEngine();
    logOutputList.push_back(std::make_unique<FileLogOutput>(engine.GetApplication().DataPath(),
                                                            controller.onApplicationQuit,
                                                            std::chrono::system_clock::now()));
    engine::Log& log = engine.GetLog();
    logSubscription_ = log.OnLineThreaded([this](const engine::LogLine& line) {
        LogCallback(line.message, line.stackTrace, line.kind);
    });
    multiThreadSubscription_ = log.OnLineThreaded([this](const engine::LogLine& line) {
        LogMultiThreadCallback(line.message, line.stackTrace, line.kind);
    });
    engine.AddSystem(std::make_unique<EngineEndCallback>([this] { Teardown(); }));
}

FileLog::~FileLog() {
    Teardown();
}

void FileLog::Teardown() {
    logSubscription_.Reset();
    multiThreadSubscription_.Reset();
}

void FileLog::Asset(bool condition, std::string_view info) {
    if (!condition) {
        Log::WriteEngine(engine::LogKind::Error, info);
    }
}

void FileLog::LogCallback(const std::string& _log, const std::string& _track,
                          engine::LogKind _type) {
    if (std::this_thread::get_id() == mainThreadID) {
        Output(_log, _track, _type);
    }
}

void FileLog::LogMultiThreadCallback(const std::string& _log, const std::string& _track,
                                     engine::LogKind _type) {
    if (std::this_thread::get_id() != mainThreadID) {
        Output(_log, _track, _type);
    }
}

void FileLog::Output(const std::string& _log, const std::string& _track, engine::LogKind _type) {
    // The table names every kind; a kind it does not know is written as a plain line.
    const auto found = logTypeLevelDict.find(_type);
    const FIleLogLevel level = found != logTypeLevelDict.end() ? found->second : FIleLogLevel::LOG;
    for (const auto& output : logOutputList) {
        output->Log(LogData{_log, _track, level});
    }
}

}  // namespace Utility
