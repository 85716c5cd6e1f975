#pragma once
// The theme page: its entries (ThemeItem, shop/page_entries.h) are the children of its object,
// the content of the page's carousel (ScrollRectEx). Tapping an entry, or centring an unlocked one
// in the carousel, applies its theme: every active world object tagged "Road" that has a renderer
// takes the entry's road colour at once, and the notice "跑道主题已更换" flies up. A purchase
// unlocks a theme drawn at random among the locked ones from entry 1 up, for themePrice gems, and
// applies it. The page keeps its own records on the plain path ("THEMEPURCHASED" + n, apart from
// the carousel shop's; entry 0 is free and never looked up) and rebuilds its unlocked entries
// from the store 0.07 s after its start. Road pieces made later take the carousel shop's theme,
// not this page's. A behaviour on the page's object; see ShopPage for the shared references.
// Main thread only.

#include <vector>

#include "engine/scene/math.h"
#include "shop/shop_page.h"

namespace engine {
class Image;
}

class ThemesShopManager : public ShopPage {
public:
    /// The road colour applied last; white after start.
    static inline engine::Color ROADSCOLOR{1.0f, 1.0f, 1.0f, 1.0f};

    int themePrice = 0;
    engine::PanelGroup* NewThemePanel = nullptr;
    /// The road sample in the new-theme panel.
    engine::Image* NewRoadImage = nullptr;
    /// The entry applied last.
    int currIndex = 0;
    /// The entries, in child order, once PopulateThemesArray has run.
    std::vector<engine::SceneObject*> Themes;

    ThemesShopManager();
    void Start() override;

    void PopulateThemesArray();
    /// Makes each entry's button apply its theme.
    void AddListeners();
    /// Shows the themes bought earlier as unlocked.
    void LoadPrefValues();
    /// Buys a random locked theme from the stored balance; too few gems, or nothing left to buy
    /// (said in an information line): nothing happens.
    void TryPurchaseTheme();
    /// Applies theme `colorIndex`, bought or not; nothing when it is the one applied last.
    void SetRoadsColor(int colorIndex);
    void DisableNewThemeCG();

private:
    void Unlock(engine::SceneObject& entry);
};
