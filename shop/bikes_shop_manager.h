#pragma once
// The bike page: its entries (ItemBike, shop/page_entries.h; child 1 a bike picture as in
// shop/bike_picture.h, body and wheels tinted alike) are the children of its object, and
// a purchase unlocks a bike drawn at random among the locked ones from entry 1 up, for bikePrice
// gems. It keeps its own records on the plain path ("BIKEPURCHASED" + n, apart from the carousel
// shop's), shows the new-bike panel with the bought bike's picture, dresses the world bike's body
// in it and flies the notice "车辆已更换". The page rebuilds its unlocked entries from the store
// 0.08 s after its start. A behaviour on the page's object; see ShopPage for the shared
// references. Main thread only.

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

    BikesShopManager();
    void Start() override;

    void PopulateBikesArray();
    /// Clears every entry's child-0 text.
    void AddListeners();
    /// Shows the bikes bought earlier as unlocked.
    void LoadPrefValues();
    /// Buys a random locked bike from the stored balance; too few gems, or nothing left to buy
    /// (said in an information line): nothing happens.
    void TryPurchaseBike();
    /// Gives the world bike entry `index`'s picture and flies the notice; nothing when it
    /// already shows it.
    void SetBikeSprite(int index);
    void DisableNewBikeCG();

private:
    void Unlock(engine::SceneObject& entry);
};
