#pragma once
// The theme page's carousel, on SnapCarousel with a glide of 10, side zones rising 0.4 above an
// entry's base scale (ThemeItem::CurrLocalScale.x) and the centre entry at the base plus 0.2. It
// glides and scales whenever it runs. While the shop is shown, an unlocked entry arriving at the
// centre applies its theme on the page (ThemesShopManager::SetRoadsColor). The scene sets the
// entries (GunsTran) and the page. Main thread only.

#include <optional>
#include <vector>

#include "shop/snap_carousel.h"

class ThemesShopManager;

class ScrollRectEx : public SnapCarousel {
public:
    ThemesShopManager* shopManager = nullptr;
    /// The page's entries, in index order.
    std::vector<engine::Transform*> GunsTran;

    ScrollRectEx();
    void Update() override;
    void OnTriggerEnter(const engine::Contact& contact) override;

    /// The scale of an entry `d` units left of the centre with base scale `base`.
    static std::optional<float> ItemScale(float d, float base);

protected:
    std::optional<float> ScaleAt(float d, float base) const override { return ItemScale(d, base); }
};
