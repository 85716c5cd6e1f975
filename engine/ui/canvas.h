#pragma once
// The root of a UI: a portrait 1080 x 1920 reference canvas that the UI is laid out in, scaled
// into the render target with its aspect kept (see engine/platform/letterbox.h). Put it on a root
// scene object; everything under it with a RectNode is drawn (children in order, later on top)
// and receives pointer input. Several canvases draw in sort order (equal orders: creation order);
// the one drawn last is the first to receive input. A canvas keeps to the UI's safe area (see
// EventSystem::SetSafeAreaBottom), as a phone's layout keeps above its advertisement banner: the
// layout is scaled down evenly so that its 1920 reference units of height fit above the covered
// strip, and it grows wider in reference units (1080 / scale) so that it still spans the
// screen's width. Nothing of it lies under the strip and no layout changes shape: what is pinned
// keeps its size and place about its anchor, what stretches fills the wider canvas. A canvas
// that draws that cover itself is exempt and keeps the whole reference canvas. Main thread only.

#include "engine/ui/ui_component.h"

namespace engine {

class Canvas : public UiComponent {
public:
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);
    bool SafeAreaExempt() const { return safeAreaExempt_; }
    void SetSafeAreaExempt(bool exempt);
    /// Lays the canvas out above `bottom` reference units (unless it is exempt).
    void ApplySafeArea(float bottom);

protected:
    void OnAttached() override;

private:
    int sortOrder_ = 0;
    bool safeAreaExempt_ = false;
    float safeAreaBottom_ = 0.0f;
};

}  // namespace engine
