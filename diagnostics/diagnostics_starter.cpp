/*
 * Starts the requested log helpers, each in its own try block so that a failed file log doesn't
 * keep the console from being tried.
 */
#include "diagnostics/diagnostics_starter.h"

#include <exception>
#include <string>

#include "diagnostics/file_log.h"
#include "diagnostics/gui_console.h"
#include "engine/app/engine.h"

namespace Utility {

// Only ever sets flags, so what the caller asked for stays.
DiagnosticsRequest DiagnosticsRequest::WithBuildDefaults(DiagnosticsRequest request) {
#if MOTOFLIP_FILE_LOG
    request.fileLog = true;
#endif
#if MOTOFLIP_CONSOLE
    request.console = true;
#endif
    return request;
}

void DiagnosticsStarter::Awake() {
    engine::Log& log = GetEngine().GetLog();
    if (request.fileLog) {
        try {
            // The argument is evaluated first, so the file log is already listening when this line
            // is logged.
            log.Info("file log: writing to " + FileLog::GetInstance().FilePath());
        } catch (const std::exception& e) {
            log.Error(std::string("file log: not started: ") + e.what());
        }
    }
    if (request.console) {
        try {
            GUIConsole::GetInstance();
        } catch (const std::exception& e) {
            log.Error(std::string("console: not started: ") + e.what());
        }
    }
}

}  // namespace Utility
