#pragma once
// The bike page: its entries (ItemBike, shop/page_entries.h; child 1 a bike picture as in
// shop/bike_picture.h, body and wheels tinted alike) are the children of its object, entry n
// showing bike n of the shop, and a purchase unlocks a bike drawn at random among those not owned
// from entry 1 up, for bikePrice gems. It stores "BIKEPURCHASED" + n and the carousel's record
// (ShopManager::Grant), shows the new-bike panel with the bought bike's picture, selects the bike
// (the world bike wears it) and flies the notice "车辆已更换". The page shows the owned bikes
// unlocked from its start and again whenever it is shown. A behaviour on the page's object; see
// ShopPage for the shared references. Main thread only.

#include <vector>

#include "shop/shop_page.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

class BikesShopManager : public ShopPage {
public:
    /// The body of the bike in the world.
    engine::SpriteRenderer* PlayerSprite = nullptr;
    /// The entry whose picture the world bike shows.
    int currSprite = 0;
    int bikePrice = 0;
    engine::PanelGroup* NewBikePanel = nullptr;
    /// A bike picture (shop/bike_picture.h) in the new-bike panel.
    engine::Image* NewBikeImage = nullptr;
    /// The entries, in child order, once PopulateBikesArray has run.
    std::vector<engine::SceneObject*> Bikes;

    /// Finds its entries and shows the owned ones unlocked.
    void Start() override;
    /// Shows the bikes owned now unlocked (one may have been bought on the carousel).
    void OnEnable() override;

    void PopulateBikesArray();
    /// Clears every entry's child-0 text.
    void AddListeners();
    /// Shows the owned bikes as unlocked.
    void LoadPrefValues();
    /// Buys a random bike not owned yet from the stored balance; too few gems, nothing left to
    /// buy (said in an information line), or a store that does not take the purchase: nothing
    /// happens.
    void TryPurchaseBike();
    /// Gives the world bike entry `index`'s picture and flies the notice; nothing when it
    /// already shows it.
    void SetBikeSprite(int index);
    void DisableNewBikeCG();

private:
    void Unlock(engine::SceneObject& entry);
};
