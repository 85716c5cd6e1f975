/*
 * Turns SDL controller events into pad events for the frame, treating all pads as one. Handle
 * opens and closes pads and passes button and trigger changes to Set. Set keeps each pad's held
 * flags in step with the shared holder counts, and sends an event only when a button's count
 * leaves zero or returns to it.
 */
#include "engine/platform/sdl_gamepads.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

std::optional<PadButton> MapButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::Right;
        default:
            return std::nullopt;
    }
}

// The trigger presses past half its travel and lets go below a quarter, so a finger resting
// near the middle does not flicker.
constexpr Sint16 kTriggerPress = 16384;
constexpr Sint16 kTriggerRelease = 8192;

}  // namespace

SdlGamepads::SdlGamepads() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlGamepads::~SdlGamepads() {
    // Closes the controllers while the subsystem still runs; left to member destruction, they
    // would be closed after SDL_QuitSubSystem.
    pads_.clear();
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// The pointer leads into pads_, so it holds only until a pad is added or erased.
SdlGamepads::Pad* SdlGamepads::Find(SDL_JoystickID id) {
    auto pad = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    return pad == pads_.end() ? nullptr : &*pad;
}

void SdlGamepads::Set(Pad& pad, PadButton button, bool pressed, FrameInput& frame) {
    const auto i = static_cast<std::size_t>(button);
    // A repeated state changes nothing, so a pad counts at most once in holders_ for each button.
    if (pad.held[i] == pressed) {
        return;
    }
    pad.held[i] = pressed;
    holders_[i] += pressed ? 1 : -1;
    // The count is 1 after the first press and 0 after the last release. Two pads pressing and
    // then releasing A give 1, 2, 1, 0: down, nothing, nothing, up.
    if (holders_[i] == (pressed ? 1 : 0)) {
        using T = InputEvent::Type;
        frame.events.push_back(
            {pressed ? T::PadDown : T::PadUp, std::nullopt, 0, Key::Escape, button});
    }
}

void SdlGamepads::Handle(const SDL_Event& e, FrameInput& frame) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is the device index here; an already opened pad is added again at start.
            SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
            if (!controller) {
                return;
            }
            // Later events name a pad by its instance id, not its device index, so this is the id
            // to keep.
            const SDL_JoystickID id =
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            if (Find(id)) {
                SDL_GameControllerClose(controller);  // SDL counts opens; ours is the first
                return;
            }
            pads_.push_back({{controller, SDL_GameControllerClose}, id, {}});
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            Pad* pad = Find(e.cdevice.which);
            if (!pad) {
                return;
            }
            // Lets go of everything before the pad is erased; otherwise its share of holders_
            // would stay and those buttons would remain held for the game.
            for (std::size_t i = 0; i < kButtons; ++i) {
                Set(*pad, static_cast<PadButton>(i), false, frame);
            }
            std::erase_if(pads_, [id = e.cdevice.which](const Pad& p) { return p.id == id; });
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* pad = Find(e.cbutton.which)) {
                if (auto button = MapButton(e.cbutton.button)) {
                    Set(*pad, *button, e.type == SDL_CONTROLLERBUTTONDOWN, frame);
                }
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* pad = Find(e.caxis.which);
                pad && e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                const bool held = pad->held[static_cast<std::size_t>(PadButton::RightTrigger)];
                const Sint16 v = e.caxis.value;
                // The threshold depends on the current state: 16384 presses a released trigger,
                // 10000 then keeps it held, and 8191 releases it.
                if (held ? v < kTriggerRelease : v >= kTriggerPress) {
                    Set(*pad, PadButton::RightTrigger, !held, frame);
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
