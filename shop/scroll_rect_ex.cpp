/*
 * Keeps the theme page's entries scaled around the centre and hands the index of an unlocked entry
 * that reaches it to the page.
 */
#include "shop/scroll_rect_ex.h"

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "shop/page_entries.h"
#include "shop/themes_shop_manager.h"

ScrollRectEx::ScrollRectEx() : SnapCarousel(10.0f, false) {}

std::optional<float> ScrollRectEx::ItemScale(float d, float base) {
    // ThemeItem's base of 0.7 puts the centre entry at 0.9.
    return ZoneScale(d, base, 0.4f, base + 0.2f);
}

void ScrollRectEx::Update() {
    Glide();
    ScaleItems(GunsTran, [](engine::Transform& item) -> std::optional<float> {
        const auto* entry = item.Object().GetComponent<ThemeItem>();
        return entry ? std::optional<float>(entry->CurrLocalScale.x) : std::nullopt;
    });
}

void ScrollRectEx::OnTriggerEnter(const engine::Contact& contact) {
    if (!ShopShown()) {
        return;
    }
    engine::SceneObject& object = *contact.otherObject;
    GetEngine().GetLog().Info(object.Name());
    const auto* entry = object.GetComponent<ThemeItem>();
    // A locked entry, or an object without a ThemeItem, leaves the page's colour as it was.
    if (entry && !entry->Islock() && shopManager) {
        shopManager->SetRoadsColor(entry->index);
    }
}
