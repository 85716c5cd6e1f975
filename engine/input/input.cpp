#include "engine/input/input.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "escape", "home", "space", "enter", "backquote", "f1", "f2", "f3"};
}

std::string_view KeyName(Key key) {
    return kKeyNames.at(static_cast<std::size_t>(key));
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (kKeyNames[i] == name) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

void Input::ConsumePointer() {
    consumed_ = true;
    if (pointerHeld_ || pointerDown_) {
        consumedHold_ = true;
    }
}

void Input::BeginFrame(const std::vector<InputEvent>& events) {
    pointerDown_ = pointerUp_ = consumed_ = false;
    if (!pointerHeld_) {
        consumedHold_ = false;
    }
    for (KeyState& k : keys_) {
        k.down = k.up = false;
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
                if (!keys_[Index(e.key)].held) {
                    keys_[Index(e.key)].down = true;
                    keys_[Index(e.key)].held = true;
                }
                break;
            case InputEvent::Type::KeyUp:
                if (keys_[Index(e.key)].held) {
                    keys_[Index(e.key)].up = true;
                    keys_[Index(e.key)].held = false;
                }
                break;
        }
    }
}

}  // namespace engine
