// The window's keyboard: which keys the game hears and as what, with SDL's own key events pushed
// into a real window's queue.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdl_window.h"

namespace {

std::string Keys(const engine::FrameInput& frame) {
    std::string out;
    for (const engine::InputEvent& e : frame.events) {
        if (e.type == engine::InputEvent::Type::KeyDown ||
            e.type == engine::InputEvent::Type::KeyUp) {
            out += (e.type == engine::InputEvent::Type::KeyDown ? "+" : "-") +
                   std::string(engine::KeyName(e.key)) + " ";
        }
    }
    return out;
}

TEST(WindowKeysTest, KeysReachTheGameOnceAPressAndShiftTabEndsWhicheverWayShiftGoes) {
    // SDL's dummy video driver: a window with no display and no GL driver (one unloaded before
    // the leak check would leave what no suppression can name); the key events are SDL's own.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    engine::SdlWindow window({});
    window.NextFrame();  // the window's own start-up events
    struct Case {
        const char* what;
        Uint32 type;
        SDL_Keycode key;
        Uint16 mod;
        Uint8 repeat;
    };
    const Case presses[] = {
        {"up", SDL_KEYDOWN, SDLK_UP, 0, 0},
        {"held: the system's repeats are no new presses", SDL_KEYDOWN, SDLK_UP, 0, 1},
        {"", SDL_KEYUP, SDLK_UP, 0, 0},
        {"the keypad's enter", SDL_KEYDOWN, SDLK_KP_ENTER, 0, 0},
        {"shift+tab", SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT, 0},
        {"shift let go first", SDL_KEYUP, SDLK_TAB, 0, 0},
        {"a key the game does not read", SDL_KEYDOWN, SDLK_q, 0, 0},
        {"", SDL_KEYDOWN, SDLK_LEFT, 0, 0},
        {"", SDL_KEYDOWN, SDLK_p, 0, 0},
    };
    for (const Case& c : presses) {
        SDL_Event e{};
        e.type = c.type;
        e.key.windowID = SDL_GetWindowID(window.Window());
        e.key.state = c.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = c.repeat;
        e.key.keysym.sym = c.key;
        e.key.keysym.mod = c.mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << c.what << ": " << SDL_GetError();
    }
    EXPECT_EQ(Keys(window.NextFrame()), "+up -up +enter +shift-tab -tab -shift-tab +left +p ");
}

}  // namespace
