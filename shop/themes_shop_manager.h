#pragma once
// The theme page: its entries (ThemeItem, shop/page_entries.h) are the children of its object,
// the content of the page's carousel (ScrollRectEx), entry n showing theme n of the shop. Tapping
// an entry, or centring an unlocked one in the carousel, applies its theme: every active world
// object tagged "Road" that has a renderer takes the entry's road colour at once, and the notice
// "跑道主题已更换" flies up; an owned theme applied so also becomes the shop's selected theme
// (kept across visits and starts, and taken by road pieces made later). A purchase unlocks a
// theme drawn at random among those not owned from entry 1 up, for themePrice gems, and applies
// it; it stores "THEMEPURCHASED" + n and the carousel's record (ShopManager::Grant). Entry 0 is
// free and never looked up. The page shows the owned themes unlocked from its start and again
// whenever it is shown. A behaviour on the page's object; see ShopPage for the shared
// references. Main thread only.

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

    /// Finds its entries, makes their buttons work and shows the owned ones unlocked.
    void Start() override;
    /// Shows the themes owned now unlocked (one may have been bought on the carousel).
    void OnEnable() override;

    void PopulateThemesArray();
    /// Makes each entry's button apply its theme.
    void AddListeners();
    /// Shows the owned themes as unlocked.
    void LoadPrefValues();
    /// Buys a random theme not owned yet from the stored balance; too few gems, nothing left to
    /// buy (said in an information line), or a store that does not take the purchase: nothing
    /// happens.
    void TryPurchaseTheme();
    /// Applies theme `colorIndex`, bought or not (selecting it when owned); nothing when it is
    /// the one applied last.
    void SetRoadsColor(int colorIndex);
    void DisableNewThemeCG();

private:
    void Unlock(engine::SceneObject& entry);
};
