/*
 * Keeps the root rectangle's bottom inset in step with the safe area and lays out the rectangle
 * before its children. The last safe area is stored even while the canvas is exempt, so that
 * ending the exemption can apply it at once.
 */
#include "engine/ui/canvas.h"

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_node.h"

namespace engine {

void Canvas::SetSortOrder(int order) {
    sortOrder_ = order;
    Object().GetWorld().UiChanged();
}

void Canvas::OnAttached() {
    UiComponent::OnAttached();
    RectNode& rect = GetRect();
    rect.canvasRoot_ = true;
    // Reported as a full stretch, which is what the canvas's rectangle amounts to.
    rect.anchorMin_ = {0.0f, 0.0f};
    rect.anchorMax_ = {1.0f, 1.0f};
    rect.sizeDelta_ = {};
    const auto* events = GetEngine().GetSystem<EventSystem>();
    // Picks up a safe area that was set before this canvas existed; without an EventSystem nothing
    // is covered.
    safeAreaBottom_ = events ? events->SafeAreaBottom() : 0.0f;
    rect.canvasInsetBottom_ = safeAreaExempt_ ? 0.0f : safeAreaBottom_;
    rect.ApplyLayout();
    rect.ApplyLayoutToChildren();
}

void Canvas::SetSafeAreaExempt(bool exempt) {
    safeAreaExempt_ = exempt;
    ApplySafeArea(safeAreaBottom_);
}

void Canvas::ApplySafeArea(float bottom) {
    safeAreaBottom_ = bottom;
    RectNode& rect = GetRect();
    const float inset = safeAreaExempt_ ? 0.0f : bottom;
    // Skips the layout when nothing moves, as for an exempt canvas, whose inset stays 0.
    if (rect.canvasInsetBottom_ == inset) {
        return;
    }
    rect.canvasInsetBottom_ = inset;
    rect.ApplyLayout();
    rect.ApplyLayoutToChildren();
}

}  // namespace engine
