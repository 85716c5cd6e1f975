/*
 * Keeps one aim, targetPos, and moves the scroll view towards it. Awake turns the view's callbacks
 * into changes of state: a drag sets isDrag, which holds Glide and Step still, and its end aims at
 * the snap point nearest to where the view was left. Scaling runs apart from this: ApplyScale
 * measures an item's distance from the carousel and leaves the choice of scale to ScaleAt.
 */
#include "shop/snap_carousel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/scene_object_extension.h"
#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/scroll_view.h"

namespace {

constexpr float kCentreHalf = 165.0f;
constexpr float kRightEnd = 300.0f;
constexpr float kLeftEnd = -330.0f;
/// The distance over which the side zones fall from their peak to the base.
constexpr float kZoneLength = 300.0f;

}  // namespace

SnapCarousel::SnapCarousel(float glideSmooth, bool logsRelease)
    : smooth(glideSmooth), logsRelease_(logsRelease) {}

void SnapCarousel::Awake() {
    scrollRect = Object().GetComponent<engine::ScrollView>();
    // The handle is what OnDestroy asks for the view before it removes the listeners.
    view_ = scrollRect;
    if (!scrollRect) {
        GetEngine().GetLog().Error("SnapCarousel: " + Object().Name() + " has no scroll view");
        return;
    }
    dragBegin_ = scrollRect->AddDragBeginListener([this](engine::Vec2) { isDrag = true; });
    dragEnd_ = scrollRect->AddDragEndListener([this](engine::Vec2) { OnDragEnd(); });
    step_ = scrollRect->AddStepListener([this](int by) { Step(by); });
}

void SnapCarousel::Start() {
    if (scrollRect) {
        scrollRect->SetNormalizedPosition(0.0f);
    }
}

void SnapCarousel::OnDestroy() {
    if (engine::ScrollView* view = view_.Get()) {
        view->RemoveDragBeginListener(dragBegin_);
        view->RemoveDragEndListener(dragEnd_);
        view->RemoveStepListener(step_);
    }
}

std::optional<float> SnapCarousel::NearestSnapPoint(const std::vector<float>& points,
                                                    float position) {
    std::optional<float> best;
    for (float point : points) {
        // The strict comparison settles ties: for points 0 and 0.5 and position 0.25, 0.25 < 0.25
        // is false and 0 stays.
        if (!best || std::abs(point - position) < std::abs(*best - position)) {
            best = point;
        }
    }
    return best;
}

// `rise` must not be negative, as std::clamp needs base <= peak. With base 1 and rise 0.3, d = 200
// gives 1.3 - 0.2 = 1.1.
std::optional<float> SnapCarousel::ZoneScale(float d, float base, float rise, float centre) {
    const float peak = base + rise;
    const float k = rise / kZoneLength;
    if (d > kCentreHalf && d < kRightEnd) {
        return std::clamp(peak - d * k, base, peak);
    }
    if (d > -kCentreHalf && d <= kCentreHalf) {
        return centre;
    }
    if (d > kLeftEnd && d < -kCentreHalf) {
        // Below d = -302 the formula drops under the base, and the clamp holds it there up to the
        // zone's end.
        return std::clamp((d + 2.0f) * k + peak, base, peak);
    }
    return std::nullopt;
}

bool SnapCarousel::ShopShown() const {
    return SceneObjectExtension::Shown(shopScreen);
}

void SnapCarousel::Glide() {
    if (isDrag || !scrollRect) {
        return;
    }
    // Capped at 1 so that a long frame lands on the aim instead of passing it: 0.5 s at smooth 5
    // would give 2.5.
    const float t = std::clamp(GetEngine().GetTime().DeltaTime() * smooth, 0.0f, 1.0f);
    scrollRect->SetNormalizedPosition(engine::Lerp(scrollRect->NormalizedPosition(), targetPos, t));
}

void SnapCarousel::ApplyScale(engine::Transform& item, std::optional<float> base) {
    if (!base) {
        return;
    }
    // In layout units, however the canvas is scaled on the screen.
    const float d =
        (GetTransform().Position().x - item.Position().x) / GetTransform().LossyScale().x;
    if (std::optional<float> s = ScaleAt(d, *base)) {
        item.SetLocalScale({*s, *s});
    }
}

void SnapCarousel::OnDragEnd() {
    isDrag = false;
    const float p = scrollRect->NormalizedPosition();
    if (std::optional<float> point = NearestSnapPoint(itemList, p)) {
        targetPos = *point;
    }
    if (logsRelease_) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", p);
        GetEngine().GetLog().Info(text);
    }
}

void SnapCarousel::Step(int by) {
    // Counted from the aim, not from the moving view, so quick steps add up during a glide.
    std::optional<float> nearest = NearestSnapPoint(itemList, targetPos);
    if (!nearest || isDrag) {
        return;
    }
    // Exact comparison of floats works here because *nearest is a copy of an entry.
    const auto at = std::find(itemList.begin(), itemList.end(), *nearest) - itemList.begin();
    // Signed arithmetic lets a step left from entry 0 reach -1 and be clamped back to 0.
    const auto to = std::clamp<std::ptrdiff_t>(at + by, 0, std::ssize(itemList) - 1);
    targetPos = itemList[static_cast<std::size_t>(to)];
}
