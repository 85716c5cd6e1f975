#pragma once
// The game's view of the player's input for the current frame: the primary pointer (mouse or
// first finger), the touch count and a few keys. Positions are in canvas reference units
// (1080 x 1920, origin at the bottom left, y up) whatever the window size, so that scripts and
// recordings replay the same on every screen. Fed once a frame by the Engine; main thread only.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/math.h"

namespace engine {

inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;

enum class Key { Escape, Home, Space, Enter, Backquote, F1, F2, F3, Count };

/// The script name of a key ("escape", "home", "space", "enter", "backquote", "f1".."f3").
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

/// One thing the player did, as a platform reports it.
struct InputEvent {
    enum class Type { PointerDown, PointerUp, PointerMove, Touches, KeyDown, KeyUp };
    Type type = Type::PointerDown;
    /// PointerDown / PointerUp / PointerMove; none: where the pointer already is.
    std::optional<Vec2> position;
    int touches = 0;        ///< Touches
    Key key = Key::Escape;  ///< KeyDown / KeyUp
};

class Input {
public:
    bool GetPointerDown() const { return pointerDown_ && !consumed_; }
    bool GetPointer() const { return pointerHeld_ && !consumedHold_; }
    bool GetPointerUp() const { return pointerUp_ && !consumed_ && !consumedHold_; }
    /// The pointer state before the UI took its share (for the UI toolkit itself).
    bool RawPointerDown() const { return pointerDown_; }
    bool RawPointer() const { return pointerHeld_; }
    bool RawPointerUp() const { return pointerUp_; }
    Vec2 PointerPosition() const { return position_; }
    int TouchCount() const { return touches_; }
    bool GetKeyDown(Key key) const { return keys_[Index(key)].down; }
    bool GetKey(Key key) const { return keys_[Index(key)].held; }
    bool GetKeyUp(Key key) const { return keys_[Index(key)].up; }

    /// The UI took this press: the game sees neither it, nor the hold, nor its release.
    void ConsumePointer();

    /// Clears this frame's edges, then applies the events in order.
    void BeginFrame(const std::vector<InputEvent>& events);

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    struct KeyState {
        bool down = false;
        bool held = false;
        bool up = false;
    };
    bool pointerDown_ = false;
    bool pointerHeld_ = false;
    bool pointerUp_ = false;
    bool consumed_ = false;      // this frame's edges belong to the UI
    bool consumedHold_ = false;  // the current press belongs to the UI until released
    Vec2 position_{kReferenceWidth / 2, kReferenceHeight / 2};
    int touches_ = 0;
    std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys_{};
};

}  // namespace engine
