#pragma once
// The gamepads of a window session, through SDL's game-controller API: every pad plugged in
// (at start or later) is opened, an unplugged one is closed and its held buttons released. All
// pads count as one: a button is held while any pad holds it. Without the subsystem (no
// joystick support in the platform) no pad ever shows and nothing fails. Headless runs have no
// pads: their pad input comes from scripts. Main thread only; the window owns it.

#include <SDL.h>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/input/frame_input.h"

namespace engine {

class SdlGamepads {
public:
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    /// Adds the pad events that `event` means to `frame` (nothing for other events).
    void Handle(const SDL_Event& event, FrameInput& frame);
    std::size_t Connected() const { return pads_.size(); }

private:
    static constexpr std::size_t kButtons = static_cast<std::size_t>(PadButton::Count);
    struct Pad {
        std::unique_ptr<SDL_GameController, void (*)(SDL_GameController*)> controller;
        SDL_JoystickID id;
        std::array<bool, kButtons> held{};
    };
    /// Holds or lets go of a button on one pad; the frame sees a change of the pads together.
    void Set(Pad& pad, PadButton button, bool pressed, FrameInput& frame);
    Pad* Find(SDL_JoystickID id);

    bool started_ = false;
    std::vector<Pad> pads_;
    std::array<int, kButtons> holders_{};  // how many pads hold each button
};

}  // namespace engine
