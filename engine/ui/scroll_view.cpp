// Both axes work on one number, the offset: how far the content has been scrolled from its start
// end (horizontal: the view's left edge minus the content's; vertical: the content's top edge
// minus the view's). Dragging adds the pointer's travel along the axis to the offset the drag
// began with, and the glide moves the offset; only PlaceOffset turns it back into a position.

#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_node.h"

namespace engine {

namespace {
// Below this speed (canvas units per second) a gliding content stops.
constexpr float kRestSpeed = 1.0f;
}  // namespace

void ScrollView::OnAttached() {
    UiComponent::OnAttached();
    GetRect().Joined(this);
}

float ScrollView::ContentWidth() const {
    const RectNode* content = content_.Get();
    return content ? content->WorldRect().Width() : 0.0f;
}

float ScrollView::ViewportWidth() const {
    return GetRect().WorldRect().Width();
}

float ScrollView::ContentHeight() const {
    const RectNode* content = content_.Get();
    return content ? content->WorldRect().Height() : 0.0f;
}

float ScrollView::ViewportHeight() const {
    return GetRect().WorldRect().Height();
}

float ScrollView::Offset() const {
    const RectNode* content = content_.Get();
    if (!content) {
        return 0.0f;
    }
    const Rect view = GetRect().WorldRect();
    const Rect placed = content->WorldRect();
    return axis_ == ScrollAxis::Horizontal ? view.min.x - placed.min.x : placed.max.y - view.max.y;
}

float ScrollView::Range() const {
    const float range = axis_ == ScrollAxis::Horizontal ? ContentWidth() - ViewportWidth()
                                                        : ContentHeight() - ViewportHeight();
    return std::max(range, 0.0f);
}

float ScrollView::AlongAxis(Vec2 pointer) const {
    // Dragging left scrolls a horizontal content on; dragging up scrolls a vertical one on.
    return axis_ == ScrollAxis::Horizontal ? -pointer.x : pointer.y;
}

float ScrollView::NormalizedPosition() const {
    const float range = Range();
    if (!content_ || range <= 0.0f) {
        return 0.0f;
    }
    return std::clamp(Offset() / range, 0.0f, 1.0f);
}

void ScrollView::SetNormalizedPosition(float position) {
    PlaceOffset(std::clamp(position, 0.0f, 1.0f) * Range());
}

void ScrollView::SetDecelerationRate(float rate) {
    decelerationRate_ = std::clamp(rate, 0.0f, 1.0f);
}

bool ScrollView::PlaceOffset(float offset) {
    RectNode* content = content_.Get();
    if (!content) {
        return false;
    }
    const float placed = std::clamp(offset, 0.0f, Range());
    const float change = placed - Offset();
    // From canvas units to the units of the content's parent.
    const Transform* parent = content->GetTransform().Parent();
    const Vec2 scale = parent ? parent->LossyScale() : Vec2{1.0f, 1.0f};
    const Vec2 anchored = content->AnchoredPosition();
    if (axis_ == ScrollAxis::Horizontal) {
        if (change != 0.0f && scale.x != 0.0f) {
            content->SetAnchoredPosition({anchored.x - change / scale.x, anchored.y});
        }
    } else if (change != 0.0f && scale.y != 0.0f) {
        content->SetAnchoredPosition({anchored.x, anchored.y + change / scale.y});
    }
    return placed != offset;
}

void ScrollView::BeginDrag(Vec2 pressedAt, Vec2 pointer) {
    dragging_ = true;
    pressedAt_ = AlongAxis(pressedAt);
    startOffset_ = Offset();
    velocity_ = 0.0f;
    dragBegan_.Invoke(pointer);
}

void ScrollView::Drag(Vec2 pointer, float realDelta) {
    const float before = Offset();
    PlaceOffset(startOffset_ + AlongAxis(pointer) - pressedAt_);
    if (realDelta > 0.0f) {
        // Smoothed, so that one uneven frame does not decide the glide.
        const float speed = (Offset() - before) / realDelta;
        velocity_ = Lerp(velocity_, speed, std::min(realDelta * 10.0f, 1.0f));
    }
}

void ScrollView::EndDrag(Vec2 pointer) {
    dragging_ = false;
    if (!inertia_) {
        velocity_ = 0.0f;
    }
    dragEnded_.Invoke(pointer);
}

void ScrollView::Glide(float realDelta) {
    if (dragging_) {
        return;
    }
    if (std::abs(velocity_) < kRestSpeed) {
        velocity_ = 0.0f;
        return;
    }
    velocity_ *= std::pow(decelerationRate_, realDelta);
    if (PlaceOffset(Offset() + velocity_ * realDelta)) {
        velocity_ = 0.0f;  // reached an end
    }
}

}  // namespace engine
