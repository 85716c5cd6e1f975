/*
 * Turns ownership and selection into the look of the carousel's items. Each view's UpdateStatus
 * reads both for its own kind of item and hands two flags to ShowStatus, which sets every
 * decoration anew so that no earlier state lingers.
 */
#include "shop/item_views.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "progress/zorvane_utils.h"
#include "shop/bike_picture.h"

namespace {

constexpr float kBaseScale = 0.7f;

void SetShown(engine::SceneObject* decoration, bool shown) {
    // A decoration reference may be null; it is then skipped.
    if (decoration) {
        decoration->SetActive(shown);
    }
}

}  // namespace

void Item::Start() {
    CurrLocalScale = {kBaseScale, kBaseScale};
    // Index must be set by now, since ownership and selection are both looked up by it.
    UpdateStatus();
}

bool Item::Owned(ShopManager::ItemType type) const {
    if (ShopManager::Instance) {
        return ShopManager::Instance->Owns(type, Index);
    }
    return type == ShopManager::ItemType::Bike ? Zorvane::Utils::IsBuyedItem(Index)
                                               : Zorvane::Utils::IsBuyTheme(Index);
}

void Item::ShowStatus(bool owned, bool current) {
    // For example, an owned item that is not current shows only PinkFrame and Mask; once current,
    // it shows Toggle, Check, RotationLight, YellowFrame and WhiteFrame instead.
    SetShown(Toggle, !owned || current);
    SetShown(Lock, !owned);
    SetShown(Check, owned && current);
    SetShown(RotationLight, current);
    SetShown(YellowFrame, owned && current);
    SetShown(WhiteFrame, current);
    SetShown(PinkFrame, !(owned && current));
    SetShown(Mask, !current);
}

void BikeItemView::SetSprite(std::shared_ptr<const engine::Sprite> _sprite,
                             const std::shared_ptr<const engine::Sprite>& _wheelSprite) {
    // All three image references must be set before this call. The body is used once and can be
    // moved, while the wheel is shared by two images.
    ShowSprite(*ItemImg, std::move(_sprite));
    ShowSprite(*FrontImg, _wheelSprite);
    ShowSprite(*RearImg, _wheelSprite);
}

void BikeItemView::UpdateStatus() {
    ShowStatus(Owned(ShopManager::ItemType::Bike), Zorvane::Utils::GetCurrItem() == Index);
}

void ThemeItemView::SetSprite(std::shared_ptr<const engine::Sprite> _sprite) {
    ShowSprite(*ItemImg, std::move(_sprite));
}

void ThemeItemView::SetColor(engine::Color _color) {
    ItemImg->SetColor(_color);
}

void ThemeItemView::UpdateStatus() {
    ShowStatus(Owned(ShopManager::ItemType::Theme), Zorvane::Utils::GetCurrTheme() == Index);
}
