#pragma once
// The shop's two carousels (bikes and road themes), on SnapCarousel with a glide of 30, side
// zones rising 0.3 above an item's base scale (Item::CurrLocalScale.x) and the centre item at 1.
// It only glides and scales while the shop is shown. An item arriving at the centre becomes the
// shop's purchase candidate (ShopManager::BikeIndex for items tagged "Player", ThemeIndex for
// "Road"), and, when it is owned, newly arrived (another item was the candidate) and the shop is
// shown, the selected bike or theme; an item leaving refreshes the views of its kind while the
// shop is shown. The shop fills BikeTrans with its items. Main thread only.

#include <optional>
#include <vector>

#include "shop/snap_carousel.h"

class ScrollManager : public SnapCarousel {
public:
    /// The items of this carousel, in index order.
    std::vector<engine::Transform*> BikeTrans;

    ScrollManager();
    void Update() override;
    void OnTriggerEnter(const engine::Contact& contact) override;
    void OnTriggerExit(const engine::Contact& contact) override;

    /// The scale of an item `d` units left of the centre with base scale `base`.
    static std::optional<float> ItemScale(float d, float base);

protected:
    std::optional<float> ScaleAt(float d, float base) const override { return ItemScale(d, base); }
};
