#pragma once
// The log helper that writes the front's messages to the engine log (through the binding of
// Utility::Log), where the file log and the on-screen console pick them up. Debug lines carry a
// grey rich-text markup; Info, Warning and Error lines go out at their engine kind; a Fatal
// message (or a level outside the five) throws std::runtime_error with the message as its text
// and writes nothing. Stateless; any thread.

#include "diagnostics/log.h"

namespace Utility {

class LogHelper : public Log::ILogHelper {
public:
    void Log(LogLevel level, std::string_view message) override;
};

}  // namespace Utility
