/*
 * Runs the bike page: it collects the entries, unlocks the owned ones and sells random locked
 * bikes. Start fills Bikes, whose index is also the bike number used for ownership, purchase and
 * selection. TryPurchaseBike first has the shop store the purchase and only then changes the page,
 * the panel and the world bike.
 */
#include "shop/bikes_shop_manager.h"

#include "audio/sounds_manager.h"
#include "common/scene_object_extension.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/text.h"
#include "progress/player_prefs_manager.h"
#include "progress/stats_manager.h"
#include "shop/bike_picture.h"

namespace {

// Positions among an entry's children; they must match the child order in the scene.
constexpr int kPicture = 1;
constexpr int kLock = 4;
constexpr engine::Vec2 kTipFrom{0.0f, 400.0f};
constexpr float kTipTo = 750.0f;

engine::Image& Picture(engine::SceneObject& entry) {
    return SceneObjectExtension::Get<engine::Image>(entry, kPicture);
}

}  // namespace

// The entries are set up at once at start (the page's children all exist by then), so that a
// purchase in the page's first frames already sees which bikes are owned.
void BikesShopManager::Start() {
    ShopPage::Start();
    PPM->SaveThemePurchased(0);
    // Sized before filling, because PopulateBikesArray writes only into existing slots. A slot
    // left null is skipped by the loops below.
    Bikes.assign(static_cast<std::size_t>(GetTransform().ChildCount()), nullptr);
    PopulateBikesArray();
    AddListeners();
    LoadPrefValues();
    DisableCG(*NewBikePanel);
}

void BikesShopManager::OnEnable() {
    // Does nothing while Bikes is still empty, that is, until Start has filled it.
    LoadPrefValues();
}

void BikesShopManager::PopulateBikesArray() {
    const std::vector<engine::SceneObject*> children = ChildObjects();
    for (std::size_t i = 0; i < Bikes.size() && i < children.size(); ++i) {
        Bikes[i] = children[i];
    }
}

void BikesShopManager::AddListeners() {
    for (engine::SceneObject* entry : Bikes) {
        if (entry) {
            SceneObjectExtension::Get<engine::Text>(*entry, 0).SetText("");
        }
    }
}

void BikesShopManager::LoadPrefValues() {
    for (std::size_t i = 0; i < Bikes.size(); ++i) {
        // Entries that are not owned are left untouched, so this can unlock a bike but never lock
        // one again.
        if (Bikes[i] && Shop->Owns(ShopManager::ItemType::Bike, static_cast<int>(i))) {
            Unlock(*Bikes[i]);
        }
    }
}

void BikesShopManager::Unlock(engine::SceneObject& entry) {
    SceneObjectExtension::Hide(*entry.GetTransform().Child(kLock));
    TintBike(Picture(entry), {1.0f, 1.0f, 1.0f, 1.0f});
}

void BikesShopManager::TryPurchaseBike() {
    if (!CanAfford(bikePrice)) {
        return;
    }
    // Drawn before anything is paid, so a page with nothing left to sell costs no gems.
    const std::optional<int> drawn = DrawLocked(Bikes, ShopManager::ItemType::Bike);
    if (!drawn) {
        return;
    }
    const int i = *drawn;
    // Payment, grant and statistics go into one StorePurchase call so that they are stored as one
    // purchase. On false the method leaves before touching the page.
    const bool stored = Shop->StorePurchase([&] {
        Pay(bikePrice);
        Shop->Grant(ShopManager::ItemType::Bike, i);
        StatsManager::CountUnlockedBike();
        SM->SaveStats();
    });
    if (!stored) {
        return;
    }
    engine::SceneObject& entry = *Bikes[static_cast<std::size_t>(i)];
    Unlock(entry);
    const engine::Image& picture = Picture(entry);
    // Copies body and wheel from the entry's own picture; if that has no wheel, WheelOf gives null
    // and ShowBike hides the panel's wheels.
    ShowBike(*NewBikeImage, picture.GetSprite(), WheelOf(picture));
    EnableCG(*NewBikePanel);
    Shop->SetSelectItem(i);
    SetBikeSprite(i);
    if (SNM) {
        SNM->PlayUnlockedSound();
    }
}

void BikesShopManager::SetBikeSprite(int index) {
    // The order of the tests matters: the range is checked before the slot is read, so with 5
    // entries index 5 returns without touching Bikes[5]. Choosing the current bike again also ends
    // here and flies no second notice.
    if (index == currSprite || index < 0 || static_cast<std::size_t>(index) >= Bikes.size() ||
        !Bikes[static_cast<std::size_t>(index)]) {
        return;
    }
    PlayerSprite->SetSprite(Picture(*Bikes[static_cast<std::size_t>(index)]).GetSprite());
    currSprite = index;
    FlyTip("车辆已更换", kTipFrom, kTipTo);
}

void BikesShopManager::DisableNewBikeCG() {
    DisableCG(*NewBikePanel);
}
