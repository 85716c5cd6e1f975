#pragma once
// The root of a UI: a portrait 1080 x 1920 reference canvas that the UI is laid out in, scaled
// into the render target with its aspect kept (see engine/platform/letterbox.h). Put it on a root
// scene object; everything under it with a RectNode is drawn (children in order, later on top)
// and receives pointer input. Several canvases draw in sort order (equal orders: creation order);
// the one drawn last is the first to receive input. Main thread only.

#include "engine/ui/ui_component.h"

namespace engine {

class Canvas : public UiComponent {
public:
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

protected:
    void OnAttached() override;

private:
    int sortOrder_ = 0;
};

}  // namespace engine
