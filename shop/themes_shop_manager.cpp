/*
 * Applies and sells road themes through the list Themes, whose index is also the theme number used
 * with the shop. Start sizes and fills that list before it wires the buttons and shows the owned
 * entries, since both loops walk it. TryPurchaseTheme stores the payment and the grant first, then
 * updates the page and hands over to SetRoadsColor, the same path a tap takes. Each entry's colour
 * image is the source of the road colour, so no separate colour table exists.
 */
#include "shop/themes_shop_manager.h"

#include <string>

#include "audio/sounds_manager.h"
#include "common/scene_object_extension.h"
#include "engine/app/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "progress/player_prefs_manager.h"
#include "progress/stats_manager.h"

namespace {

constexpr int kColour = 0;
// Position of the lock among an entry's children: Unlock hides the child found there, so their
// order in the scene matters.
constexpr int kLock = 1;
constexpr engine::Vec2 kTipFrom{0.0f, -380.0f};
constexpr float kTipTo = 100.0f;

engine::Image& Colour(engine::SceneObject& entry) {
    return SceneObjectExtension::Get<engine::Image>(entry, kColour);
}

}  // namespace

// The entries are set up at once at start (the page's children all exist by then), so that a
// purchase in the page's first frames already sees which themes are owned.
void ThemesShopManager::Start() {
    ShopPage::Start();
    ROADSCOLOR = {1.0f, 1.0f, 1.0f, 1.0f};
    // Sized here because PopulateThemesArray fills existing slots and never adds one.
    Themes.assign(static_cast<std::size_t>(GetTransform().ChildCount()), nullptr);
    PopulateThemesArray();
    AddListeners();
    LoadPrefValues();
    DisableCG(*NewThemePanel);
}

void ThemesShopManager::OnEnable() {
    // If this runs before Start has sized Themes, the loop has nothing to visit; Start then loads
    // the values itself.
    LoadPrefValues();
}

void ThemesShopManager::PopulateThemesArray() {
    const std::vector<engine::SceneObject*> children = ChildObjects();
    for (std::size_t i = 0; i < Themes.size() && i < children.size(); ++i) {
        Themes[i] = children[i];
    }
}

void ThemesShopManager::AddListeners() {
    for (std::size_t i = 0; i < Themes.size(); ++i) {
        if (Themes[i]) {
            SceneObjectExtension::OnClick(*Themes[i],
                                          [this, i] { SetRoadsColor(static_cast<int>(i)); });
        }
    }
}

void ThemesShopManager::LoadPrefValues() {
    for (std::size_t i = 1; i < Themes.size(); ++i) {
        if (Themes[i] && Shop->Owns(ShopManager::ItemType::Theme, static_cast<int>(i))) {
            Unlock(*Themes[i]);
        }
    }
}

void ThemesShopManager::Unlock(engine::SceneObject& entry) {
    SceneObjectExtension::Hide(*entry.GetTransform().Child(kLock));
    SceneObjectExtension::Get<engine::Image>(entry).SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    engine::Image& colour = Colour(entry);
    colour.SetColor(colour.GetColor().WithAlpha(1.0f));
}

void ThemesShopManager::TryPurchaseTheme() {
    if (!CanAfford(themePrice)) {
        return;
    }
    const std::optional<int> drawn = DrawLocked(Themes, ShopManager::ItemType::Theme);
    if (!drawn) {
        return;
    }
    const int i = *drawn;
    // Payment, count and grant go into one StorePurchase call, so they are stored together.
    const bool stored = Shop->StorePurchase([&] {
        Pay(themePrice);
        StatsManager::CountUnlockedTheme();
        SM->SaveStats();
        Shop->Grant(ShopManager::ItemType::Theme, i);
    });
    // Nothing on the page has changed up to here, so a refused purchase can simply return.
    if (!stored) {
        return;
    }
    GetEngine().GetLog().Info(std::to_string(StatsManager::unlockedThemes));
    engine::SceneObject& entry = *Themes[static_cast<std::size_t>(i)];
    // Must come before the colour is read: it raises the colour's alpha to 1, and both the panel's
    // sample and the road copy that colour.
    Unlock(entry);
    NewRoadImage->SetColor(Colour(entry).GetColor());
    EnableCG(*NewThemePanel);
    // Follows the grant because SetRoadsColor asks Owns before it selects the theme.
    SetRoadsColor(i);
    if (SNM) {
        SNM->PlayUnlockedSound();
    }
}

void ThemesShopManager::SetRoadsColor(int colorIndex) {
    // The first test also keeps a second tap on the same entry from recolouring the road and
    // flying the notice again.
    if (colorIndex == currIndex || colorIndex < 0 ||
        static_cast<std::size_t>(colorIndex) >= Themes.size() ||
        !Themes[static_cast<std::size_t>(colorIndex)]) {
        return;
    }
    ROADSCOLOR = Colour(*Themes[static_cast<std::size_t>(colorIndex)]).GetColor();
    currIndex = colorIndex;
    for (engine::SceneObject* road : GetWorld().FindAllWithTag("Road")) {
        // A piece without a renderer has nothing to colour (a bare collider).
        if (auto* renderer = road->GetComponent<engine::Renderer>()) {
            renderer->SetColor(ROADSCOLOR);
        }
    }
    if (Shop->Owns(ShopManager::ItemType::Theme, colorIndex)) {
        Shop->SetSelectTheme(colorIndex);
    }
    FlyTip("跑道主题已更换", kTipFrom, kTipTo);
}

void ThemesShopManager::DisableNewThemeCG() {
    DisableCG(*NewThemePanel);
}
