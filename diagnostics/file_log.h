#pragma once
// The file log: copies every line of the engine log, from any thread, into a file of its own
// (FileLogOutput, one file per start in the data folder's Log folder). Made by the first
// GetInstance(), on the main thread, once the game controller exists: it takes the engine and the
// application-quit list from the game controller (LifeCircleHost::Running). Nothing in the game
// asks for it; a build or the command line does (DiagnosticsStarter).
//
// Both handlers are subscribed to the engine log's every-thread notification; LogCallback takes
// the lines of the thread that made the file log, LogMultiThreadCallback those of every other
// thread, so each line is handled once, on the thread that logged it. At application quit the
// output writes what is queued and closes; when the engine ends, the handlers unsubscribe (the
// engine log ends with the engine, while the file log lives until the process ends).
//
// Threading: the handlers run on any thread and touch only the output's queue; GetInstance and
// the quit step run on the main thread.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/singleton.h"
#include "diagnostics/file_log_output.h"
#include "engine/log/log.h"

namespace Utility {

class FileLog : public Singleton<FileLog> {
public:
    ~FileLog();

    /// Writes `info` to the engine log as an error line when `condition` is false.
    static void Asset(bool condition, std::string_view info);

    /// The handler for lines of the main thread (the thread that made the file log).
    void LogCallback(const std::string& _log, const std::string& _track, engine::LogKind _type);
    /// The handler for lines of every other thread.
    void LogMultiThreadCallback(const std::string& _log, const std::string& _track,
                                engine::LogKind _type);
    /// Hands one line to every output.
    void Output(const std::string& _log, const std::string& _track, engine::LogKind _type);

    /// Where this start's lines go.
    const std::string& FilePath() const { return logOutputList.front()->FilePath(); }

private:
    friend class Singleton<FileLog>;
    /// Throws std::logic_error without a game controller, and whatever the output throws when
    /// its file can't be made; nothing stays subscribed then.
    FileLog();
    /// Unsubscribes both handlers (at the engine's end).
    void Teardown();

    const std::map<engine::LogKind, FIleLogLevel> logTypeLevelDict;
    std::vector<std::unique_ptr<FileLogOutput>> logOutputList;
    const std::thread::id mainThreadID;
    engine::LogSubscription logSubscription_;
    engine::LogSubscription multiThreadSubscription_;
};

}  // namespace Utility
