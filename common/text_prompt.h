#pragma once
// A floating message over a UI element: ShowText puts the prompt's text on the element, lets it
// rise 200 units and fade out within two seconds. The prompt is one text element directly under
// the canvas named "Canvas", reused for every message, so a new message cuts short the one still
// on screen. A behaviour on that element (which needs a RectNode and a Text); it needs the
// TweenSystem. Main thread only.

#include <string>

#include "engine/scene/behaviour.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

class TextPrompt : public engine::Behaviour {
public:
    /// The prompt created last; set on creation, cleared only when that prompt goes.
    static inline TextPrompt* Instance = nullptr;

    TextPrompt();
    ~TextPrompt() override;
    void Start() override;

    /// Shows `_tip` over `_child` (the prompt's own element when null) and starts the rise and
    /// the fade; a message still running stops where it stands, its completions never run.
    void ShowText(const engine::Transform* _child, const std::string& _tip);

    /// A bare prompt element under "Canvas": a white text of size 30 in a 200 x 40 rectangle,
    /// named "TextPrompt", without a TextPrompt behaviour (the scene adds one and its looks).
    /// Without a "Canvas" element it is made at the root, with an error line.
    static engine::Transform& CreateText(engine::World& world);
};
