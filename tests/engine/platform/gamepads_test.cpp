// Gamepads through SDL's game-controller API, with SDL's virtual joystick as the pad: no
// hardware and no display needed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdl_gamepads.h"

namespace {

using engine::PadButton;

class GamepadsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override {
        pads_.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    /// Plugs in a virtual pad; returns its device index.
    int Plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        return index;
    }
    SDL_Joystick* Open(int index) {
        // The pads under test open their own; this handle only moves the virtual controls.
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        return joystick;
    }

    /// The pad events of everything SDL queued since the last call, as "down a", "up start".
    std::vector<std::string> Events() {
        engine::FrameInput frame;
        SDL_Event e;
        SDL_PumpEvents();
        while (SDL_PollEvent(&e)) {
            pads_->Handle(e, frame);
        }
        std::vector<std::string> out;
        for (const engine::InputEvent& event : frame.events) {
            out.push_back(
                std::string(event.type == engine::InputEvent::Type::PadDown ? "down " : "up ") +
                std::string(engine::PadButtonName(event.pad)));
        }
        return out;
    }

    std::unique_ptr<engine::SdlGamepads> pads_ = std::make_unique<engine::SdlGamepads>();
};

TEST_F(GamepadsTest, PadsPluggedInLaterPressAndAreReleasedWhenUnplugged) {
    EXPECT_TRUE(Events().empty());
    SDL_Joystick* first = Open(Plug());
    SDL_Joystick* second = Open(Plug());
    EXPECT_TRUE(Events().empty());
    ASSERT_EQ(pads_->Connected(), 2u);

    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_X, 1);  // not one the game reads
    EXPECT_EQ(Events(), (std::vector<std::string>{"down a", "down left"}));
    // Both pads hold A: A stays held until the last one lets go.
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_TRUE(Events().empty());
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 0);
    EXPECT_TRUE(Events().empty());

    // The trigger presses past half its travel and lets go only below a quarter (the virtual
    // axis's -32768..32767 is the trigger's whole travel).
    auto trigger = [&](float travel) {
        SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                                   static_cast<Sint16>(-32768 + travel * 65535));
    };
    trigger(0.4f);
    EXPECT_TRUE(Events().empty());
    trigger(0.6f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"down right-trigger"}));
    trigger(0.3f);
    EXPECT_TRUE(Events().empty());

    // Unplugged, the second pad lets go of what it held.
    const SDL_JoystickID secondId = SDL_JoystickInstanceID(second);
    SDL_JoystickClose(second);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == secondId) {
            SDL_JoystickDetachVirtual(i);
        }
    }
    std::vector<std::string> released = Events();
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (std::vector<std::string>{"up a", "up right-trigger"}));
    EXPECT_EQ(pads_->Connected(), 1u);
    SDL_JoystickClose(first);
}

}  // namespace
