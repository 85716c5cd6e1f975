#pragma once
// Everything a platform hands the Engine for one frame: how long the frame lasted in real time,
// the player's input events in order, taps on named UI elements (placed by the Engine, which
// knows the UI) and the application events.

#include <string>
#include <vector>

#include "engine/input/input.h"

namespace engine {

struct FrameInput {
    double realDelta = 1.0 / 60.0;
    std::vector<InputEvent> events;
    /// Press at the centre of the named UI element in this frame; the release comes in the
    /// next frame's events.
    std::vector<std::string> taps;
    bool pause = false;
    bool resume = false;
    bool quit = false;
};

}  // namespace engine
