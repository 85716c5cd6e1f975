#include "engine/ui/canvas.h"

#include "engine/ui/rect_node.h"

namespace engine {

void Canvas::OnAttached() {
    UiComponent::OnAttached();
    RectNode& rect = GetRect();
    rect.canvasRoot_ = true;
    // Reported as a full stretch, which is what the canvas's rectangle amounts to.
    rect.anchorMin_ = {0.0f, 0.0f};
    rect.anchorMax_ = {1.0f, 1.0f};
    rect.sizeDelta_ = {};
    rect.ApplyLayout();
    rect.ApplyLayoutToChildren();
}

}  // namespace engine
