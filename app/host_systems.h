#pragma once
// Plugs the host's systems into an engine, in the order the frame needs them: physics, tweens
// (before the UI, so trigger areas see this frame's positions), the immediate GUI (before the
// UI, so a press on a GUI window is not also a press on a button), the UI events, audio, HTTP,
// and the renderer.

#include <optional>
#include <ostream>
#include <vector>

#include "app/command_line.h"

namespace engine {
class Engine;
class SdlWindow;
}  // namespace engine

namespace app {

/// The size of a headless run's off-screen target, in pixels.
struct OffscreenSize {
    int width = 540;
    int height = 960;
};

/// `window` is null for headless runs; screenshots then render off-screen at 540 x 960, and
/// every frame does at `drawEveryFrame` when it is given (the benchmarks' rendered frames).
void AddHostSystems(engine::Engine& engine, engine::SdlWindow* window,
                    const std::vector<Screenshot>& screenshots,
                    std::optional<OffscreenSize> drawEveryFrame = std::nullopt);

/// Writes a line to `out` for each screenshot asked for that was not written (it could not be,
/// or the run ended before its frame); true when there is none.
bool ReportScreenshotProblems(engine::Engine& engine, std::ostream& out);

}  // namespace app
