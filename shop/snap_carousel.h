#pragma once
// A horizontal carousel on the scroll view of its own object: the player drags it freely (the
// view follows the finger); released, it glides to the nearest of its snap points. Every frame it
// scales up the items near its centre, the centre item most, from each item's base scale. A
// trigger area at the centre of the view meets the items' trigger areas, and the derived
// carousels decide what an item arriving there means. A key or pad step (ScrollView steps) glides
// it to the neighbouring snap point.
//
// Scaling, with d = the carousel's x minus the item's x in canvas units and b the item's base:
//   165 < d < 300          b .. peak, falling with d:     clamp(peak - d * k, b, peak)
//   -165 < d <= 165        the centre scale
//   -330 < d < -165        b .. peak, rising with d:      clamp((d + 2) * k + peak, b, peak)
//   anything else          the item keeps the scale it has
// with peak = b + rise and k = rise / 300. The thresholds assume the shop's layout: items about
// 320 units apart in a view 1080 wide.
//
// The two derived carousels, ScrollManager (the shop's) and ScrollRectEx (the theme page's),
// differ in the glide speed, the zones' rise and centre scale, which items they scale and when.
// Main thread only.

#include <optional>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/listeners.h"
#include "engine/ui/ui_component.h"

namespace engine {
class PanelGroup;
class ScrollView;
class SceneObject;
class Transform;
}  // namespace engine

class SnapCarousel : public engine::Behaviour {
public:
    /// The shop's panel group (SHOP_CG): the carousel moves only while it is shown; set in the
    /// scene.
    const engine::PanelGroup* shopScreen = nullptr;
    /// The snap points: normalized scroll positions (0: left end, 1: right end), one per item.
    std::vector<float> itemList;
    /// The snap point the carousel glides to.
    float targetPos = 0.0f;
    bool isDrag = false;
    /// The scroll view of the same object, taken on creation.
    engine::ScrollView* scrollRect = nullptr;
    /// How fast it glides: the share of the way covered per second of scaled time.
    float smooth;

    /// Takes the scroll view and listens to its drags and steps.
    void Awake() override;
    /// Starts at the left end.
    void Start() override;
    void OnDestroy() override;

    /// The entry of `points` nearest to `position`; on a tie the earlier entry. Nothing for no
    /// points.
    static std::optional<float> NearestSnapPoint(const std::vector<float>& points, float position);
    /// The zones above for base `base`; nothing where the item keeps its scale.
    static std::optional<float> ZoneScale(float d, float base, float rise, float centre);

protected:
    /// `logsRelease`: write the position where a drag ends to the log.
    SnapCarousel(float glideSmooth, bool logsRelease);
    /// This carousel's zones for an item of base scale `base`.
    virtual std::optional<float> ScaleAt(float d, float base) const = 0;

    bool ShopShown() const;
    /// Moves towards targetPos unless the player is dragging.
    void Glide();
    /// Scales every item by its distance from the centre; `base` gives an item's base scale, or
    /// nothing to leave it out.
    template <typename Base>
    void ScaleItems(const std::vector<engine::Transform*>& items, Base base);

private:
    void ApplyScale(engine::Transform& item, std::optional<float> base);
    void OnDragEnd();
    /// Aims at the snap point `by` places from the nearest one to the current aim.
    void Step(int by);

    engine::UiHandle<engine::ScrollView> view_;
    engine::ListenerId dragBegin_ = 0;
    engine::ListenerId dragEnd_ = 0;
    engine::ListenerId step_ = 0;
    bool logsRelease_;
};

template <typename Base>
void SnapCarousel::ScaleItems(const std::vector<engine::Transform*>& items, Base base) {
    for (engine::Transform* item : items) {
        ApplyScale(*item, base(*item));
    }
}
