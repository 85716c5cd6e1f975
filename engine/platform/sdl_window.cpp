/*
 * Opens the window and turns SDL's event queue into one FrameInput per call of NextFrame. Mouse
 * and finger positions are scaled from window units to renderer pixels, then mapped by the
 * letterbox into reference units. The finger list and the time counter carry over from frame to
 * frame, while events that are not handled here go on to the gamepads. Present shows what was
 * drawn and, with vsync, is also where the frame waits.
 */
#include "engine/platform/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/platform/sdl_gamepads.h"
#include "engine/render/sprite_raster.h"

namespace engine {

namespace {
// Gives nothing for keys the game does not read. The match is on the key code, which follows the
// keyboard layout, not on the physical position.
std::optional<Key> MapKey(const SDL_Keysym& keysym) {
    switch (keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_HOME:
        case SDLK_AC_HOME:
            return Key::Home;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_TAB:
            // Shift is looked at when the event arrives, so the press and the release of one Tab
            // stroke can map to different keys.
            return (keysym.mod & KMOD_SHIFT) ? Key::ShiftTab : Key::Tab;
        case SDLK_p:
            return Key::P;
        case SDLK_BACKQUOTE:
            return Key::Backquote;
        case SDLK_F1:
            return Key::F1;
        case SDLK_F2:
            return Key::F2;
        case SDLK_F3:
            return Key::F3;
        default:
            return std::nullopt;
    }
}
}  // namespace

SdlWindow::SdlWindow(const Options& options) {
    // Fingers come as finger events only: the first finger is the pointer here, so SDL's own
    // mouse events made from touches would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw PlatformError(std::string("cannot start the video system: ") + SDL_GetError() +
                            " (no display? use --headless)");
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // The message is copied first, since the clean-up calls may replace SDL's error text. A
        // constructor that throws gets no destructor call, so each failure here must undo the
        // steps before it.
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw PlatformError("cannot open a window: " + error);
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) {
        // The second try asks for software drawing and leaves out vsync, so NextFrame may have to
        // cap the rate itself.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw PlatformError("cannot create a renderer: " + error);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // Asking for vsync does not ensure it, so the flags of the renderer actually made decide
    // whether NextFrame has to wait.
    paced_ = options.hostPaced || (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    int w = 0, h = 0;
    // The box is fitted to renderer pixels, the units drawing uses, not to the window size.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    box_ = Letterbox::Fit(w, h);
    // Gives the first frame a starting point; from a counter of 0 its realDelta would be huge.
    lastCounter_ = SDL_GetPerformanceCounter();
    gamepads_ = std::make_unique<SdlGamepads>();
}

SdlWindow::~SdlWindow() {
    // Takes things down in reverse order: the pads, the renderer, the window it draws to, then the
    // subsystems.
    gamepads_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

FrameInput SdlWindow::NextFrame() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    if (!paced_) {
        const double target = 1.0 / 60.0;
        double elapsed = (SDL_GetPerformanceCounter() - lastCounter_) / frequency;
        if (elapsed < target) {
            // Only the rest of the frame is slept, cut to whole milliseconds: after 10 ms of work,
            // 6.67 ms remain and 6 are asked for.
            SDL_Delay(static_cast<Uint32>((target - elapsed) * 1000.0));
        }
    }
    std::uint64_t now = SDL_GetPerformanceCounter();
    FrameInput frame;
    // Measured after the wait, so it covers the whole time since the last frame, sleep included.
    // It has no upper limit here, and a long stall arrives as one large step.
    frame.realDelta = (now - lastCounter_) / frequency;
    lastCounter_ = now;

    // Window pixels can differ from renderer pixels on high-density screens.
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    auto toReference = [&](float x, float y) {
        // On a screen of double density a 540-wide window has 1080 renderer pixels, so x = 270
        // becomes 540 before the letterbox sees it.
        float sx = static_cast<float>(box_.windowWidth) / static_cast<float>(windowW);
        float sy = static_cast<float>(box_.windowHeight) / static_cast<float>(windowH);
        return box_.ToReference(x * sx, y * sy);
    };
    using T = InputEvent::Type;
    // SDL gives finger positions as fractions of the window, 0 to 1. Scaling them to window units
    // lets toReference serve fingers and mouse alike.
    auto fingerPixels = [&](float x, float y) {
        return Vec2{x * static_cast<float>(windowW), y * static_cast<float>(windowH)};
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                frame.quit = true;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                Vec2 at = fingerPixels(e.tfinger.x, e.tfinger.y);
                OnFinger(e.type, e.tfinger.fingerId, toReference(at.x, at.y), frame);
                // A finger whose lift never came (a touch cancelled outside the page, say) must
                // not hold the pointer for ever: once the screen reports no finger, none is down.
                if (e.type == SDL_FINGERUP && !fingers_.empty() &&
                    SDL_GetNumTouchFingers(e.tfinger.touchId) == 0) {
                    // Read before the list is emptied, because the PointerUp needs a place and the
                    // oldest finger is the one the pointer followed.
                    const Vec2 last = fingers_.front().position;
                    fingers_.clear();
                    frame.events.push_back({InputEvent::Type::PointerUp, last});
                    frame.events.push_back({InputEvent::Type::Touches, std::nullopt, 0});
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL made from touches are skipped here too, since OnFinger
                // already moves the pointer for them.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    frame.events.push_back({T::PointerDown, toReference(e.button.x, e.button.y)});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    frame.events.push_back({T::PointerUp, toReference(e.button.x, e.button.y)});
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    frame.events.push_back({T::PointerMove, toReference(e.motion.x, e.motion.y)});
                }
                break;
            case SDL_KEYDOWN:
                // Automatic repeats are dropped, so a key held down sends a single KeyDown.
                if (auto key = MapKey(e.key.keysym); key && !e.key.repeat) {
                    frame.events.push_back({T::KeyDown, std::nullopt, 0, *key});
                }
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_TAB) {
                    // Shift may have been let go first: the press it began ends too.
                    frame.events.push_back({T::KeyUp, std::nullopt, 0, Key::Tab});
                    // One of the two releases may have no KeyDown before it, so readers must
                    // accept that.
                    frame.events.push_back({T::KeyUp, std::nullopt, 0, Key::ShiftTab});
                } else if (auto key = MapKey(e.key.keysym)) {
                    frame.events.push_back({T::KeyUp, std::nullopt, 0, *key});
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        frame.pause = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        frame.resume = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        int w = 0, h = 0;
                        // Asked of the renderer because the sizes in the event itself are in
                        // window units.
                        SDL_GetRendererOutputSize(renderer_, &w, &h);
                        box_ = Letterbox::Fit(w, h);
                        break;
                    }
                    default:
                        break;
                }
                break;
            default:
                gamepads_->Handle(e, frame);
                break;
        }
    }
    if (frame.pause && frame.resume) {
        frame.pause = frame.resume = false;  // a flicker of focus within one frame
    }
    return frame;
}

// Keeps fingers_ in order of arrival and derives the pointer from it. With A down and then B,
// lifting A moves the pointer to B, and lifting B releases it. Each finger that is added or
// removed also sends the new count as Touches; motion does not.
void SdlWindow::OnFinger(std::uint32_t type, std::int64_t id, Vec2 position, FrameInput& frame) {
    using T = InputEvent::Type;
    auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                               [id](const Finger& f) { return f.id == id; });
    // Worked out before the list changes, as adding or erasing makes the iterator invalid. With an
    // empty list it is true although no finger was found, so the end() check has to come before
    // its use.
    const bool first = finger == fingers_.begin();
    if (type == SDL_FINGERDOWN) {
        if (finger != fingers_.end()) {
            return;  // already down
        }
        fingers_.push_back({id, position});
        // Later fingers change only the count; the pointer stays with the oldest.
        if (fingers_.size() == 1) {
            frame.events.push_back({T::PointerDown, position});
        }
    } else if (finger == fingers_.end()) {
        return;  // a finger that went down before the window was there
    } else if (type == SDL_FINGERMOTION) {
        finger->position = position;
        if (first) {
            frame.events.push_back({T::PointerMove, position});
        }
        return;
    } else {
        fingers_.erase(finger);
        if (fingers_.empty()) {
            frame.events.push_back({T::PointerUp, position});
        } else if (first) {
            // The next oldest finger takes over, so the pointer jumps to it without a release in
            // between.
            frame.events.push_back({T::PointerMove, fingers_.front().position});
        }
    }
    frame.events.push_back({T::Touches, std::nullopt, static_cast<int>(fingers_.size())});
}

void SdlWindow::Present() {
    SDL_RenderPresent(renderer_);
}

// Expects 32-bit ARGB pixels in rows of width * 4 bytes without padding. The const_cast is there
// because SDL's function takes a non-const pointer.
void SdlWindow::SetIcon(const SpriteImage& picture) {
    // SDL copies the pixels; the surface only lends them.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture.pixels.data()),
                                           picture.width, picture.height, 32, picture.width * 4,
                                           SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    // If no surface could be made, the window keeps the icon it had and nothing is reported.
    if (surface) {
        SDL_SetWindowIcon(window_, surface.get());
    }
}

}  // namespace engine
