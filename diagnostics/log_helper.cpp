/*
 * Maps the front's levels to engine log kinds and writes through WriteEngine, except that a fatal
 * message is thrown.
 */
#include "diagnostics/log_helper.h"

#include <stdexcept>
#include <string>

namespace Utility {

void LogHelper::Log(LogLevel level, std::string_view message) {
    switch (level) {
        case LogLevel::Debug:
            // Debug shares the Info kind, so only the colour tag sets it apart.
            Utility::Log::WriteEngine(engine::LogKind::Info,
                                      "<color=#888888>" + std::string(message) + "</color>");
            return;
        case LogLevel::Info:
            Utility::Log::WriteEngine(engine::LogKind::Info, message);
            return;
        case LogLevel::Warning:
            Utility::Log::WriteEngine(engine::LogKind::Warning, message);
            return;
        case LogLevel::Error:
            Utility::Log::WriteEngine(engine::LogKind::Error, message);
            return;
        case LogLevel::Fatal:
            break;
    }
    // Reached without writing a line; the exception passes through Emit to whoever called
    // Log::Fatal.
    throw std::runtime_error(std::string(message));
}

}  // namespace Utility
