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

constexpr int kPicture = 1;
constexpr int kLock = 4;
constexpr engine::Vec2 kTipFrom{0.0f, 400.0f};
constexpr float kTipTo = 750.0f;

engine::Image& Picture(engine::SceneObject& entry) {
    return SceneObjectExtension::Get<engine::Image>(entry, kPicture);
}

}  // namespace

BikesShopManager::BikesShopManager() {
    ExposeMethod("PopulateBikesArray", [this] { PopulateBikesArray(); });
    ExposeMethod("AddListeners", [this] { AddListeners(); });
    ExposeMethod("LoadPrefValues", [this] { LoadPrefValues(); });
}

void BikesShopManager::Start() {
    ShopPage::Start();
    PPM->SaveThemePurchased(0);
    Bikes.assign(static_cast<std::size_t>(GetTransform().ChildCount()), nullptr);
    Invoke("PopulateBikesArray", 0.06f);
    Invoke("AddListeners", 0.07f);
    Invoke("LoadPrefValues", 0.08f);
    DisableCG(*NewBikePanel);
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
        if (Bikes[i] && PPM->LoadBikePurchased(static_cast<int>(i)) == 1) {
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
    const std::optional<int> drawn = DrawLocked(Bikes);
    if (!drawn) {
        return;
    }
    const int i = *drawn;
    engine::SceneObject& entry = *Bikes[static_cast<std::size_t>(i)];
    Unlock(entry);
    Pay(bikePrice);
    PPM->SaveBikePurchased(i);
    StatsManager::CountUnlockedBike();
    SM->SaveStats();
    const engine::Image& picture = Picture(entry);
    ShowBike(*NewBikeImage, picture.GetSprite(), WheelOf(picture));
    EnableCG(*NewBikePanel);
    SetBikeSprite(i);
    if (SNM) {
        SNM->PlayUnlockedSound();
    }
}

void BikesShopManager::SetBikeSprite(int index) {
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
