#pragma once
// The shop: its bike and road-theme tables, which other parts read (the road paints itself in
// ThemesColor[current theme]; the statistics count BikesSprite and ThemesColor), and the item
// lists of the shop screen. One per scene, reached through Instance.

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/math.h"

namespace engine {
class Sprite;
}

class ShopManager : public engine::Behaviour {
public:
    static inline ShopManager* Instance = nullptr;

    /// One bike picture per bike, in shop order.
    std::vector<std::shared_ptr<const engine::Sprite>> BikesSprite;
    /// One road colour per theme, in shop order.
    std::vector<engine::Color> ThemesColor;

    ShopManager();
    ~ShopManager() override;
    /// Refreshes every item view's owned / locked / selected state.
    void UpdateItemList();

private:
    std::vector<std::function<void()>> itemViews_;
};
