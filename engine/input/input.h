#pragma once
// The game's view of the player's input for the current frame: the primary pointer (mouse or
// first finger), the touch count, a few keys and the gamepads' buttons (all pads count as one).
// Positions are in canvas reference units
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

enum class Key {
    Escape,
    Home,
    Space,
    Enter,
    Backquote,
    F1,
    F2,
    F3,
    Up,
    Down,
    Left,
    Right,
    Tab,
    ShiftTab,
    P,
    Count
};

/// The script name of a key ("escape", "home", "space", "enter", "backquote", "f1".."f3", "up",
/// "down", "left", "right", "tab", "shift-tab", "p").
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

/// A gamepad button; the right trigger counts as pressed past half its travel.
enum class PadButton { A, B, Start, Up, Down, Left, Right, RightTrigger, Count };

/// The script name of a pad button ("a", "b", "start", "up", "down", "left", "right",
/// "right-trigger").
std::string_view PadButtonName(PadButton button);
std::optional<PadButton> PadButtonFromName(std::string_view name);

/// One thing the player did, as a platform reports it.
struct InputEvent {
    enum class Type {
        PointerDown,
        PointerUp,
        PointerMove,
        Touches,
        KeyDown,
        KeyUp,
        PadDown,
        PadUp
    };
    Type type = Type::PointerDown;
    /// PointerDown / PointerUp / PointerMove; none: where the pointer already is.
    std::optional<Vec2> position;
    int touches = 0;               ///< Touches
    Key key = Key::Escape;         ///< KeyDown / KeyUp
    PadButton pad = PadButton::A;  ///< PadDown / PadUp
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
    bool GetPadDown(PadButton button) const { return pads_[Index(button)].down; }
    bool GetPad(PadButton button) const { return pads_[Index(button)].held; }
    bool GetPadUp(PadButton button) const { return pads_[Index(button)].up; }
    /// The phone's back key: Escape, or B on a gamepad.
    bool GetBackDown() const { return GetKeyDown(Key::Escape) || GetPadDown(PadButton::B); }
    /// A key or pad button went down in this frame.
    bool AnyButtonDown() const;

    /// The player's press, what a finger on the screen does in a race: the pointer's press, or
    /// a key or pad button that stands for the finger (Space, Up, A, the right trigger); none
    /// of what the UI took or claimed. Down: one of them began in this frame; held: one of them
    /// is held; up: one ended in this frame and none is held.
    bool GetPressDown() const;
    bool GetPress() const;
    bool GetPressUp() const;

    /// The UI took this press: the game sees neither it, nor the hold, nor its release.
    void ConsumePointer();
    /// The UI took this press of a key or pad button (moving the focus, pressing a button): the
    /// player's press sees neither it, nor the hold, nor its release.
    void ClaimKey(Key key);
    void ClaimPad(PadButton button);

    /// Clears this frame's edges, then applies the events in order.
    void BeginFrame(const std::vector<InputEvent>& events);

private:
    template <typename E>
    static std::size_t Index(E e) {
        return static_cast<std::size_t>(e);
    }
    struct KeyState {
        bool down = false;
        bool held = false;
        bool up = false;
        bool claimed = false;  // this press belongs to the UI until released

        void Clear();
        void Apply(bool pressed);
    };
    /// The finger keys' and pad buttons' states, unclaimed only.
    template <typename Predicate>
    bool AnyFinger(Predicate predicate) const;
    bool pointerDown_ = false;
    bool pointerHeld_ = false;
    bool pointerUp_ = false;
    bool consumed_ = false;      // this frame's edges belong to the UI
    bool consumedHold_ = false;  // the current press belongs to the UI until released
    Vec2 position_{kReferenceWidth / 2, kReferenceHeight / 2};
    int touches_ = 0;
    std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys_{};
    std::array<KeyState, static_cast<std::size_t>(PadButton::Count)> pads_{};
};

}  // namespace engine
