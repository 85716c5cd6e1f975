#pragma once
// Switches the file log and the on-screen console on when a run asks for them: the build (CMake
// options MOTOFLIP_FILE_LOG and MOTOFLIP_CONSOLE) or the command line (--file-log, --console).
// A behaviour that the scene setup adds to the game scene after the game controller; its Awake,
// which runs after the controller's (creation order), makes the requested ones on the main thread
// once GameController::Instance is set, early enough for the file log to catch every start-up
// line of the scene. One that can't be made is reported as an error line and the game goes on
// without it.

#include "engine/scene/behaviour.h"

namespace Utility {

struct DiagnosticsRequest {
    bool fileLog = false;
    bool console = false;

    bool Any() const { return fileLog || console; }
    /// What this build switches on by itself, together with `request`.
    static DiagnosticsRequest WithBuildDefaults(DiagnosticsRequest request);
};

class DiagnosticsStarter : public engine::Behaviour {
public:
    DiagnosticsRequest request;

    void Awake() override;
};

}  // namespace Utility
