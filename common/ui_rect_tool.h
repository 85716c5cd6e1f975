#pragma once
// Where a UI element lies in the game's canvas: its position in the local coordinates of the
// rectangle of the canvas element named "Canvas" (origin at that rectangle's pivot, the centre),
// the coordinates an element placed directly under the canvas is anchored in. The canvas draws
// over the screen without a camera, so an element's world position is already its screen point.
// Stateless; main thread only.

#include "engine/scene/math.h"

namespace engine {
class Transform;
}

class UiRectTool {
public:
    UiRectTool() = delete;

    /// The element's pivot in the canvas's local coordinates. (0, 0), with an error line, when
    /// the point cannot be converted: no active "Canvas" element, or `child` is not a UI element.
    static engine::Vec2 ChildToCanvasCoord(const engine::Transform& child);
    /// Writes the element's anchored position to the engine log as an information line, then
    /// returns ChildToCanvasCoord(child); the pointer plays no part.
    static engine::Vec2 MousePointToCanvasPoint(const engine::Transform& child);
};
