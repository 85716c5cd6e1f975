#pragma once
// The game's five-level log front. Code calls Log::Debug / Info / Warning / Error / Fatal with a
// message, or with a composite format and its arguments (see composite_format.h); the call goes
// to the installed log helper, and when none is installed it does nothing at all: not even the
// message's text form is taken. LogHelper (log_helper.h) is the helper that writes to the engine
// log.
//
// The engine log is reached through one binding point: the program binds its engine's log once
// (`auto binding = Utility::Log::Bind(engine.GetLog());`, right after creating the Engine) and
// every game-side writer of engine lines (the helper, the event dispatchers) goes through
// WriteEngine. While nothing is bound, WriteEngine prints the line to stderr in the engine's
// "[kind] message" form.
//
// Threading: the level operations and WriteEngine may be called from any thread. SetLogHelper
// and Bind are for the main thread; a binding must outlive every thread that logs through it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "diagnostics/composite_format.h"
#include "engine/log/log.h"

namespace Utility {

enum class LogLevel : std::int32_t { Debug = 0, Info = 1, Warning = 2, Error = 3, Fatal = 4 };

class Log {
public:
    /// Receives every message of the front once it is installed. Called on the logging thread.
    class ILogHelper {
    public:
        virtual ~ILogHelper() = default;
        virtual void Log(LogLevel level, std::string_view message) = 0;
    };

    /// Installs `logHelper` in place of the previous one; nullptr uninstalls. The front shares
    /// ownership, so a helper stays alive while a call that read it is still running.
    static void SetLogHelper(std::shared_ptr<ILogHelper> logHelper);

    /// Keeps `log` bound as the engine log while it lives, then restores the previous binding.
    /// Bindings nest and must end in reverse order.
    class Binding {
    public:
        ~Binding();
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;

    private:
        friend class Log;
        explicit Binding(engine::Log* previous) : previous_(previous) {}
        engine::Log* previous_;
    };
    [[nodiscard]] static Binding Bind(engine::Log& log);

    /// Writes one line to the bound engine log, or to stderr while none is bound.
    static void WriteEngine(engine::LogKind kind, std::string_view message);

    // ---- the level operations: a message of any kind, or a format with one or more arguments ----
    template <typename T>
    static void Debug(const T& message) {
        Emit(LogLevel::Debug, message);
    }
    template <typename... Args>
    static void Debug(std::string_view format, const Args&... args) requires(sizeof...(Args) > 0) {
        EmitFormatted(LogLevel::Debug, format, args...);
    }
    template <typename T>
    static void Info(const T& message) {
        Emit(LogLevel::Info, message);
    }
    template <typename... Args>
    static void Info(std::string_view format, const Args&... args) requires(sizeof...(Args) > 0) {
        EmitFormatted(LogLevel::Info, format, args...);
    }
    template <typename T>
    static void Warning(const T& message) {
        Emit(LogLevel::Warning, message);
    }
    template <typename... Args>
    static void Warning(std::string_view format,
                        const Args&... args) requires(sizeof...(Args) > 0) {
        EmitFormatted(LogLevel::Warning, format, args...);
    }
    template <typename T>
    static void Error(const T& message) {
        Emit(LogLevel::Error, message);
    }
    template <typename... Args>
    static void Error(std::string_view format, const Args&... args) requires(sizeof...(Args) > 0) {
        EmitFormatted(LogLevel::Error, format, args...);
    }
    template <typename T>
    static void Fatal(const T& message) {
        Emit(LogLevel::Fatal, message);
    }
    template <typename... Args>
    static void Fatal(std::string_view format, const Args&... args) requires(sizeof...(Args) > 0) {
        EmitFormatted(LogLevel::Fatal, format, args...);
    }

private:
    static std::shared_ptr<ILogHelper> InstalledHelper();

    template <typename T>
    static void Emit(LogLevel level, const T& message) {
        if (auto helper = InstalledHelper()) {
            helper->Log(level, TextForm(message));
        }
    }
    template <typename... Args>
    static void EmitFormatted(LogLevel level, std::string_view format, const Args&... args) {
        if (auto helper = InstalledHelper()) {
            helper->Log(level, Format(format, args...));
        }
    }
};

}  // namespace Utility
