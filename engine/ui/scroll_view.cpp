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

float ScrollView::ContentWidth() const {
    const RectNode* content = content_.Get();
    return content ? content->WorldRect().Width() : 0.0f;
}

float ScrollView::ViewportWidth() const {
    return GetRect().WorldRect().Width();
}

float ScrollView::ContentLeft() const {
    const RectNode* content = content_.Get();
    return content ? content->WorldRect().min.x : 0.0f;
}

float ScrollView::NormalizedPosition() const {
    float range = ContentWidth() - ViewportWidth();
    if (!content_ || range <= 0.0f) {
        return 0.0f;
    }
    return std::clamp((GetRect().WorldRect().min.x - ContentLeft()) / range, 0.0f, 1.0f);
}

void ScrollView::SetNormalizedPosition(float position) {
    float range = std::max(ContentWidth() - ViewportWidth(), 0.0f);
    PlaceContentLeft(GetRect().WorldRect().min.x - std::clamp(position, 0.0f, 1.0f) * range);
}

void ScrollView::SetDecelerationRate(float rate) {
    decelerationRate_ = std::clamp(rate, 0.0f, 1.0f);
}

bool ScrollView::PlaceContentLeft(float left) {
    RectNode* content = content_.Get();
    if (!content) {
        return false;
    }
    float viewLeft = GetRect().WorldRect().min.x;
    float range = std::max(ContentWidth() - ViewportWidth(), 0.0f);
    float placed = std::clamp(left, viewLeft - range, viewLeft);
    float dx = placed - ContentLeft();
    // From canvas units to the units of the content's parent.
    const Transform* parent = content->GetTransform().Parent();
    float scale = parent ? parent->LossyScale().x : 1.0f;
    if (dx != 0.0f && scale != 0.0f) {
        Vec2 anchored = content->AnchoredPosition();
        content->SetAnchoredPosition({anchored.x + dx / scale, anchored.y});
    }
    return placed != left;
}

void ScrollView::BeginDrag(Vec2 pressedAt, Vec2 pointer) {
    dragging_ = true;
    pressX_ = pressedAt.x;
    startLeft_ = ContentLeft();
    velocity_ = 0.0f;
    dragBegan_.Invoke(pointer);
}

void ScrollView::Drag(Vec2 pointer, float realDelta) {
    float before = ContentLeft();
    PlaceContentLeft(startLeft_ + pointer.x - pressX_);
    if (realDelta > 0.0f) {
        // Smoothed, so that one uneven frame does not decide the glide.
        float speed = (ContentLeft() - before) / realDelta;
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
    if (PlaceContentLeft(ContentLeft() + velocity_ * realDelta)) {
        velocity_ = 0.0f;  // reached an end
    }
}

}  // namespace engine
