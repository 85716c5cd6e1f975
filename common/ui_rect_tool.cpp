/*
 * Turns a UI element's world position into canvas coordinates by taking its offset from the canvas
 * and dividing by the canvas's world scale. The canvas is looked up through the event system on
 * each call, so nothing is cached. The pointer-named entry point only logs the anchored position
 * before handing over to the same conversion.
 */
#include "common/ui_rect_tool.h"

#include <cstdio>

#include "common/scene_object_extension.h"
#include "diagnostics/log.h"
#include "engine/app/engine.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_node.h"

namespace {

constexpr const char* kCanvasName = "Canvas";

/// A point as the log shows it: "(x.x, y.y)".
std::string PointText(engine::Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", p.x, p.y);
    return text;
}

}  // namespace

engine::Vec2 UiRectTool::ChildToCanvasCoord(const engine::Transform& child) {
    const engine::SceneObject& object = child.Object();
    auto* events = object.GetWorld().GetEngine().GetSystem<engine::EventSystem>();
    engine::SceneObject* canvas = events ? events->FindElement(kCanvasName) : nullptr;
    const auto* canvasRect = canvas ? canvas->GetComponent<engine::RectNode>() : nullptr;
    if (!canvasRect || !object.GetComponent<engine::RectNode>()) {
        Utility::Log::Error("UiRectTool: {0} has no place in a canvas named \"Canvas\"",
                            object.Name());
        return {};
    }
    const engine::Vec2 scale = canvas->GetTransform().LossyScale();
    // A zero scale cannot be divided out, so this returns (0, 0) without a log line.
    if (scale.x == 0.0f || scale.y == 0.0f) {
        return {};
    }
    // Rotation is not undone: an offset of (200, 100) at scale 2 gives (100, 50).
    const engine::Vec2 offset = child.Position() - canvas->GetTransform().Position();
    return {offset.x / scale.x, offset.y / scale.y};
}

engine::Vec2 UiRectTool::MousePointToCanvasPoint(const engine::Transform& child) {
    child.Object().GetWorld().GetEngine().GetLog().Info(
        PointText(SceneObjectExtension::GetAnchoredPosition(child)));
    return ChildToCanvasCoord(child);
}
