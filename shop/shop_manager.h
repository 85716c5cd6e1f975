#pragma once
// The shop screen: a carousel of bikes and one of road themes (ScrollManager), a buy button for
// each, a gem counter and a confirmation pop-up. ShopManager makes one item view per bike and per
// theme from the scene's templates, keeps which are owned and which locked, sells the item
// centred in a carousel for 250 gems, and makes an owned item the selected one when it reaches
// the centre. Selecting a bike dresses the world bike (`Player`) in its sprites; selecting a
// theme announces the event "Theme", on which every road piece repaints itself in ThemesColor of
// the current theme. The selection lives on the protected path (Zorvane::Utils) and is kept
// across visits and starts. Ownership has two records, the carousels' protected ones
// ("buy_item" + n, "buy_theme" + n) and the shop pages' plain ones ("BIKEPURCHASED" + n,
// "THEMEPURCHASED" + n); an item is owned where either says so, and a purchase anywhere writes
// both. Bike 0 and theme 0 are owned from the start. A purchase's charge and grant are stored in
// one transaction of the preference store: a kill half-way leaves neither.
//
// The road reads ThemesColor through Instance; the statistics count BikesSprite and ThemesColor
// through the ItemCatalogue the shop is. The shop tells the game flow above it whether anything
// is left to buy through ShopLight. One per scene; the references below are set by the scene and
// not owned. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/math.h"
#include "engine/scene/world.h"
#include "progress/item_catalogue.h"

namespace engine {
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace engine

class Item;
class PlayerPrefsManager;
class StatsManager;
class TextPrompt;

class ShopManager : public engine::Behaviour, public ItemCatalogue {
public:
    /// The values RandomBuy takes.
    enum class ItemType : std::int32_t { Bike = 0, Theme = 1 };

    /// A bike's two sprites; the one wheel serves front and rear.
    struct BikeStruct {
        std::shared_ptr<const engine::Sprite> BikeBody;
        std::shared_ptr<const engine::Sprite> BikeWheel;
    };

    /// What every bike and theme but the first costs, in gems.
    static constexpr std::int32_t kItemPrice = 250;
    /// The buy button's label while the centred item is owned.
    static constexpr const char* kOwnedLabel = "已拥有";

    static inline ShopManager* Instance = nullptr;

    /// One bike item (with a BikeItemView) and one theme item (with a ThemeItemView).
    engine::ObjectTemplate BikePrefab;
    engine::ObjectTemplate ThemePrefab;
    /// The two carousels; each carries a ScrollManager.
    engine::SceneObject* BikeScroll = nullptr;
    engine::SceneObject* ThemeScroll = nullptr;
    /// Where the items are made (the carousels' content).
    engine::SceneObject* BikeItemContent = nullptr;
    engine::SceneObject* ThemeItemContent = nullptr;
    /// The confirmation pop-up; its child "Bike" is a bike picture (shop/bike_picture.h).
    engine::SceneObject* ConfirmPanel = nullptr;
    engine::SceneObject* BuyBikeBtn = nullptr;
    engine::SceneObject* BuyThemeBtn = nullptr;
    /// The buy buttons' labels (the price, or kOwnedLabel) and gem icons (hidden while owned);
    /// optional.
    engine::Text* BuyBikeLabel = nullptr;
    engine::Text* BuyThemeLabel = nullptr;
    engine::SceneObject* BuyBikeGem = nullptr;
    engine::SceneObject* BuyThemeGem = nullptr;
    engine::Text* CoinText = nullptr;
    /// The bike in the world; its children "F_Wheel" and "R_Wheel" carry sprite renderers.
    engine::SceneObject* Player = nullptr;
    /// Index = bike number.
    std::vector<BikeStruct> BikesSprite;
    /// Index = theme number: the road colour of each theme.
    std::vector<engine::Color> ThemesColor;
    PlayerPrefsManager* PP = nullptr;
    /// The statistics, stored with each purchase and reloaded when one fails.
    StatsManager* SM = nullptr;
    /// Told after each visit and purchase whether any bike or theme is still locked (the shop
    /// button's light: the game controller's SetShopLight); optional.
    std::function<void(bool anyLocked)> ShopLight;
    /// The prompt for the not-enough-gems message at a buy button.
    ::TextPrompt* TextPrompt = nullptr;

    /// The item bought last.
    std::int32_t CurrBikeIndex = 0;
    std::int32_t CurrThemeIndex = 0;
    /// The shop's copy of the gem balance, which its counter shows.
    std::int32_t Coin = 0;
    /// The item that entered the carousel's centre last: the purchase candidate.
    std::int32_t BikeIndex = 0;
    std::int32_t ThemeIndex = 0;

    ShopManager();
    ~ShopManager() override;

    std::size_t BikeCount() const override { return BikesSprite.size(); }
    std::size_t ThemeCount() const override { return ThemesColor.size(); }

    /// Selects the stored bike and theme (StoredSelection), dressing the world bike and the road.
    void OnEnable() override;
    /// Builds the items; a missing scene reference is reported and leaves the shop unbuilt.
    void Start() override;

    void InitItemList();
    /// Entering the shop: selects the stored bike and theme again, reloads the balance, sorts the
    /// items into owned and locked, shows a buy button only while something of its kind is
    /// locked.
    void UpdateItemList();
    /// The stored selection of the kind when it names an owned item; otherwise (not owned, out of
    /// range, unreadable) 0.
    int StoredSelection(ItemType type) const;
    /// Bike (theme) `index` is owned: either record says so.
    bool Owns(ItemType type, int index) const;
    /// Records bike (theme) `index` as owned in both records.
    void Grant(ItemType type, int index);
    /// Runs a purchase's writes (the charge, the grant, the statistics) as one transaction of the
    /// store: all of them are stored or none. When the store does not take them, the balance, the
    /// owned items and the statistics are read back from the store and false is returned.
    bool StorePurchase(const std::function<void()>& writes);
    /// Selects bike `_index` (stored) and dresses the world bike in it.
    void SetSelectItem(int _index);
    /// Selects theme `_index` (stored) and announces it.
    void SetSelectTheme(int _index);
    /// Refreshes every bike (theme) view's decorations, in list order.
    void UpdateBikeState();
    void UpdateThemeState();
    /// Buys the centred item of the kind (0: bike, 1: theme) from the stored balance. Nothing
    /// left of the kind, or the centred item already owned: nothing at all happens (the button
    /// reads kOwnedLabel then). Too few gems: the not-enough-gems prompts. Every other outcome
    /// re-saves the statistics and refreshes the counter.
    void RandomBuy(int itemType);
    /// The buy button of the kind shows the price, or kOwnedLabel while the centred item is
    /// owned.
    void UpdateBuyButton(ItemType type);
    /// "金币不足！" at `tra`, through the TextPrompt reference.
    void ShowCoinNotEnough(const engine::Transform* tra);
    /// The pop-up showing a bought bike.
    void ShowConfirmPopup(const BikeStruct& bike);
    /// The pop-up showing a bought theme: a picture of a body alone, tinted.
    void ShowConfirmPopup(std::shared_ptr<const engine::Sprite> _sprite, engine::Color _color);
    void HideConfirm();
    /// Reloads Coin from the stored balance and shows it (after a purchase elsewhere).
    void RefreshCoin();

private:
    /// The views of one kind, all in index order, and the same views sorted by ownership.
    struct Shelf {
        std::vector<Item*> views;
        std::vector<Item*> locked;
        std::vector<Item*> owned;
    };
    /// The first scene reference that is not set, or nullptr.
    const char* MissingReference() const;
    void MakeItems(const engine::ObjectTemplate& prefab, engine::SceneObject& content,
                   engine::SceneObject& scroll, const char* name, std::size_t count, Shelf& shelf);
    void SortShelf(Shelf& shelf, ItemType type);
    void ShowNotEnoughGems(ItemType type);
    /// Step 4 of a purchase, charge and grant in one transaction; false when the store did not
    /// take it.
    bool Buy(ItemType type);
    void UpdateShopLight();
    engine::Image* ConfirmPicture();

    Shelf bikes_;
    Shelf themes_;
    /// The buy buttons' labels as the scene made them (the price).
    std::string bikePriceLabel_;
    std::string themePriceLabel_;
    bool built_ = false;
};
