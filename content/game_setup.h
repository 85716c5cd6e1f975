#pragma once
// Everything the game needs from the process for one run: the log facade and the protected
// preferences bound to the engine, the channel bridge installed, the scenes registered and the
// first one loaded. Create it once the engine has its host systems; destroy it after the
// engine's Shutdown() and before the engine.

#include <memory>

#include "diagnostics/diagnostics_starter.h"
#include "diagnostics/log.h"
#include "framework/protected_prefs.h"

namespace engine {
class Engine;
class Settings;
}  // namespace engine

namespace content {

class GameSetup {
public:
    /// Throws (with a message naming the file and field) when the game's data does not load.
    /// `diagnostics` (with what the build switches on) is started once the game scene stands.
    GameSetup(engine::Engine& engine, const engine::Settings& settings,
              Utility::DiagnosticsRequest diagnostics = {});
    ~GameSetup();
    GameSetup(const GameSetup&) = delete;
    GameSetup& operator=(const GameSetup&) = delete;

private:
    Utility::Log::Binding logBinding_;
    framework::ProtectedPrefs::Binding prefsBinding_;
};

}  // namespace content
