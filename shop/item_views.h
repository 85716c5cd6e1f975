#pragma once
// The views of the shop's carousel items. An Item shows whether its bike or road theme is owned
// and whether it is the current one through eight decorations (objects it shows and hides):
//
//   decoration     shown when             decoration     shown when
//   Toggle         not owned, or current  YellowFrame    owned and current
//   Lock           not owned              WhiteFrame     current
//   Check          owned and current      PinkFrame      not (owned and current)
//   RotationLight  current                Mask           not current
//
// An item is owned as the shop's records say (ShopManager::Owns; without a shop, the carousels'
// records "buy_item" + n and "buy_theme" + n); current is "curr_item" or "curr_theme"
// (progress/zorvane_utils.h). The shop makes one view per item from the scene's
// templates and sets every reference below; the decorations belong to the item's own object
// tree. Main thread only.

#include <memory>

#include "engine/scene/behaviour.h"
#include "engine/scene/math.h"
#include "shop/shop_manager.h"

namespace engine {
class Image;
class SceneObject;
class Sprite;
}  // namespace engine

class Item : public engine::Behaviour {
public:
    engine::Image* ItemImg = nullptr;
    engine::SceneObject* RotationLight = nullptr;
    engine::SceneObject* YellowFrame = nullptr;
    engine::SceneObject* WhiteFrame = nullptr;
    engine::SceneObject* PinkFrame = nullptr;
    engine::SceneObject* Toggle = nullptr;
    engine::SceneObject* Check = nullptr;
    engine::SceneObject* Lock = nullptr;
    engine::SceneObject* Mask = nullptr;

    /// The price in gems.
    int CoinValue = 0;
    /// The bike or theme number.
    int Index = 0;
    /// x is the item's base scale, which the carousel scales up from near its centre.
    engine::Vec2 CurrLocalScale{1.0f, 1.0f};

    /// Takes the base scale 0.7 and shows the current status.
    void Start() override;
    /// Shows and hides the decorations from the stored ownership and selection.
    virtual void UpdateStatus() = 0;

protected:
    bool Owned(ShopManager::ItemType type) const;
    void ShowStatus(bool owned, bool current);
};

class BikeItemView : public Item {
public:
    /// The two wheels' images.
    engine::Image* FrontImg = nullptr;
    engine::Image* RearImg = nullptr;

    /// The body on ItemImg and the wheel on both wheel images.
    void SetSprite(std::shared_ptr<const engine::Sprite> _sprite,
                   const std::shared_ptr<const engine::Sprite>& _wheelSprite);
    void UpdateStatus() override;
};

class ThemeItemView : public Item {
public:
    void SetSprite(std::shared_ptr<const engine::Sprite> _sprite);
    void SetColor(engine::Color _color);
    void UpdateStatus() override;
};
