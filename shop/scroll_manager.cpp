#include "shop/scroll_manager.h"

#include "common/scene_object_extension.h"
#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "progress/zorvane_utils.h"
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

void ScrollManager::OnTriggerEnter(const engine::Contact& contact) {
    engine::SceneObject& object = *contact.otherObject;
    GetEngine().GetLog().Info(object.Name());
    ShopManager* shop = ShopManager::Instance;
    if (!shop) {
        return;
    }
    if (object.CompareTag("Player")) {
        const int index = SceneObjectExtension::Get<BikeItemView>(object).Index;
        shop->BikeIndex = index;
        if (Zorvane::Utils::IsBuyedItem(index)) {
            shop->SetSelectItem(index);
        }
    } else if (object.CompareTag("Road")) {
        const int index = SceneObjectExtension::Get<ThemeItemView>(object).Index;
        shop->ThemeIndex = index;
        if (Zorvane::Utils::IsBuyTheme(index)) {
            shop->SetSelectTheme(index);
        }
    }
}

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
