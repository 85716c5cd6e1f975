/*
 * Drives one of the shop's carousels and turns what its centre touches into shop state. Each frame
 * glides and rescales the items; a trigger contact sets the purchase candidate on ShopManager and
 * then either selects the item or just relabels the buy button. ShopManager must have filled
 * BikeTrans before anything moves, and while its Instance is null contacts change nothing.
 */
#include "shop/scroll_manager.h"

#include "common/scene_object_extension.h"
#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "shop/item_views.h"
#include "shop/shop_manager.h"

ScrollManager::ScrollManager() : SnapCarousel(30.0f, true) {}

std::optional<float> ScrollManager::ItemScale(float d, float base) {
    return ZoneScale(d, base, 0.3f, 1.0f);
}

void ScrollManager::Update() {
    if (BikeTrans.empty() || !ShopShown()) {
        return;
    }
    Glide();
    ScaleItems(BikeTrans, [](engine::Transform& item) -> std::optional<float> {
        const auto* view = item.Object().GetComponent<Item>();
        return view ? std::optional<float>(view->CurrLocalScale.x) : std::nullopt;
    });
}

// Only an item the player brings to the centre selects: the one lying there when the scene starts
// (the shop hidden), or again when the carousel is shown after a shop page, leaves the stored
// selection as it is.
void ScrollManager::OnTriggerEnter(const engine::Contact& contact) {
    engine::SceneObject& object = *contact.otherObject;
    GetEngine().GetLog().Info(object.Name());
    ShopManager* shop = ShopManager::Instance;
    if (!shop) {
        return;
    }
    if (object.CompareTag("Player")) {
        const int index = SceneObjectExtension::Get<BikeItemView>(object).Index;
        // Compared before BikeIndex is overwritten. With candidate 2, bike 3 coming in counts as
        // arrived, while bike 2 touching again does not and only refreshes the button.
        const bool arrived = ShopShown() && index != shop->BikeIndex;
        shop->BikeIndex = index;
        if (arrived && shop->Owns(ShopManager::ItemType::Bike, index)) {
            shop->SetSelectItem(index);
        } else {
            // SetSelectItem refreshes the button through UpdateBikeState; this branch selects
            // nothing, so it does that itself.
            shop->UpdateBuyButton(ShopManager::ItemType::Bike);
        }
    } else if (object.CompareTag("Road")) {
        const int index = SceneObjectExtension::Get<ThemeItemView>(object).Index;
        const bool arrived = ShopShown() && index != shop->ThemeIndex;
        shop->ThemeIndex = index;
        if (arrived && shop->Owns(ShopManager::ItemType::Theme, index)) {
            shop->SetSelectTheme(index);
        } else {
            shop->UpdateBuyButton(ShopManager::ItemType::Theme);
        }
    }
}

// The candidate is left alone, so it still names the item that left until another one enters.
void ScrollManager::OnTriggerExit(const engine::Contact& contact) {
    ShopManager* shop = ShopManager::Instance;
    if (!shop || !ShopShown()) {
        return;
    }
    if (contact.otherObject->CompareTag("Player")) {
        shop->UpdateBikeState();
    } else if (contact.otherObject->CompareTag("Road")) {
        shop->UpdateThemeState();
    }
}
