/*
 * Turns each frame's ordered input events into the pointer, key and pad states that the game and
 * the UI query. BeginFrame has to come first in a frame, because it drops the last frame's edges
 * before it applies the new events. The UI then marks presses as its own with the consume and
 * claim calls, and the press queries leave those out. The marks last through the frame in which
 * the press ends, so its release stays hidden too.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

namespace {
// Indexed by the value of Key, so the order must follow the enum. The array's size stops extra
// names from compiling, but a missing one would just leave an empty name at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "escape", "home", "space", "enter", "backquote", "f1",        "f2", "f3",
    "up",     "down", "left",  "right", "tab",       "shift-tab", "p"};
constexpr std::array<std::string_view, static_cast<std::size_t>(PadButton::Count)> kPadNames = {
    "a", "b", "start", "up", "down", "left", "right", "right-trigger"};

/// What stands for the finger on a keyboard and a gamepad.
constexpr Key kFingerKeys[] = {Key::Space, Key::Up};
constexpr PadButton kFingerPads[] = {PadButton::A, PadButton::RightTrigger};

template <typename E, std::size_t N>
std::optional<E> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}
}  // namespace

std::string_view KeyName(Key key) {
    return kKeyNames.at(static_cast<std::size_t>(key));
}

std::optional<Key> KeyFromName(std::string_view name) {
    return FromName<Key>(kKeyNames, name);
}

std::string_view PadButtonName(PadButton button) {
    return kPadNames.at(static_cast<std::size_t>(button));
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    return FromName<PadButton>(kPadNames, name);
}

void Input::KeyState::Clear() {
    down = up = false;
    // A held press keeps its claim into the next frame. A released one loses it only here, one
    // frame late, so the release itself was still hidden.
    if (!held) {
        claimed = false;
    }
}

void Input::KeyState::Apply(bool pressed) {
    // A repeated down while held changes nothing. Down and up within one frame leave both edges
    // set and held false, so a quick press is not lost.
    if (pressed && !held) {
        down = held = true;
    } else if (!pressed && held) {
        up = true;
        held = false;
    }
}

template <typename Predicate>
bool Input::AnyFinger(Predicate predicate) const {
    auto counts = [&](const KeyState& k) { return !k.claimed && predicate(k); };
    return std::any_of(std::begin(kFingerKeys), std::end(kFingerKeys),
                       [&](Key k) { return counts(keys_[Index(k)]); }) ||
           std::any_of(std::begin(kFingerPads), std::end(kFingerPads),
                       [&](PadButton b) { return counts(pads_[Index(b)]); });
}

bool Input::AnyButtonDown() const {
    auto down = [](const KeyState& k) { return k.down; };
    return std::any_of(keys_.begin(), keys_.end(), down) ||
           std::any_of(pads_.begin(), pads_.end(), down);
}

bool Input::GetPressDown() const {
    return GetPointerDown() || AnyFinger([](const KeyState& k) { return k.down; });
}

bool Input::GetPress() const {
    return GetPointer() || AnyFinger([](const KeyState& k) { return k.held; });
}

bool Input::GetPressUp() const {
    // If Space and the pointer are both held, letting go of one reports nothing; the up comes when
    // the last one goes.
    return !GetPress() && (GetPointerUp() || AnyFinger([](const KeyState& k) { return k.up; }));
}

void Input::ConsumePointer() {
    consumed_ = true;
    if (pointerHeld_ || pointerDown_) {
        consumedHold_ = true;
    }
}

void Input::ClaimKey(Key key) {
    keys_[Index(key)].claimed = true;
}

void Input::ClaimPad(PadButton button) {
    pads_[Index(button)].claimed = true;
}

void Input::BeginFrame(const std::vector<InputEvent>& events) {
    pointerDown_ = pointerUp_ = consumed_ = false;
    // Tested before the events run: a release among them leaves consumedHold_ set for this frame,
    // which keeps GetPointerUp false.
    if (!pointerHeld_) {
        consumedHold_ = false;
    }
    for (KeyState& k : keys_) {
        k.Clear();
    }
    for (KeyState& k : pads_) {
        k.Clear();
    }
    for (const InputEvent& e : events) {
        if (e.position) {
            position_ = *e.position;
        }
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                if (!pointerHeld_) {
                    pointerDown_ = true;
                    pointerHeld_ = true;
                    // Keeps a larger count from an earlier Touches event; otherwise a press counts
                    // as one touch.
                    touches_ = std::max(touches_, 1);
                }
                break;
            case InputEvent::Type::PointerUp:
                if (pointerHeld_) {
                    pointerUp_ = true;
                    pointerHeld_ = false;
                    touches_ = 0;
                }
                break;
            case InputEvent::Type::PointerMove:
                break;
            case InputEvent::Type::Touches:
                touches_ = e.touches;
                break;
            case InputEvent::Type::KeyDown:
            case InputEvent::Type::KeyUp:
                keys_[Index(e.key)].Apply(e.type == InputEvent::Type::KeyDown);
                break;
            case InputEvent::Type::PadDown:
            case InputEvent::Type::PadUp:
                pads_[Index(e.pad)].Apply(e.type == InputEvent::Type::PadDown);
                break;
        }
    }
}

}  // namespace engine
