#pragma once
// The desktop window: a resizable portrait SDL window with an accelerated renderer (software when
// none is available), the mouse as the finger, and the frame pacing (vsync, or a 60 fps cap when
// vsync is off). Owns SDL's video subsystem while it lives. Main thread only.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/input/frame_input.h"
#include "engine/platform/letterbox.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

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
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Letterbox box_;
    bool vsync_ = false;
    std::uint64_t lastCounter_ = 0;
    bool mouseHeld_ = false;
};

}  // namespace engine
