#pragma once
// The game's window: a resizable portrait SDL window with an accelerated renderer (software when
// none is available), the mouse or the first finger on a touch screen as the pointer, the keys
// and gamepads (sdl_gamepads.h) the game reads, and the frame pacing (vsync, or a 60 fps cap when
// vsync is off). In the browser it is the page's canvas, and the browser paces the frames. Owns
// SDL's video subsystem while it lives. Main thread only.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/frame_input.h"
#include "engine/platform/letterbox.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SdlGamepads;
struct SpriteImage;

class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SdlWindow {
public:
    struct Options {
        int width = 540;
        int height = 960;
        std::string title = "motoflip";
        bool vsync = true;
        /// The host calls every frame on the display's beat (the browser's animation frames):
        /// NextFrame never waits.
        bool hostPaced = false;
    };
    /// Throws PlatformError when no window can be opened (no display).
    explicit SdlWindow(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Waits for the frame's turn, then gathers the events since the last frame.
    FrameInput NextFrame();
    void Present();
    /// The picture the window manager shows for the window (title bar, task bar).
    void SetIcon(const SpriteImage& picture);

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    const Letterbox& Box() const { return box_; }

private:
    /// Touch: the fingers on the screen in the order they came, each where it last was (reference
    /// units). The pointer is held while any finger is down and follows the oldest one.
    struct Finger {
        std::int64_t id;
        Vec2 position;
    };
    void OnFinger(std::uint32_t type, std::int64_t id, Vec2 position, FrameInput& frame);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Letterbox box_;
    bool paced_ = false;  // vsync, or the host's own pacing
    std::uint64_t lastCounter_ = 0;
    std::vector<Finger> fingers_;
    std::unique_ptr<SdlGamepads> gamepads_;
};

}  // namespace engine
