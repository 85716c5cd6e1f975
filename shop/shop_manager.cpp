// A purchase reads the stored balance right before it decides, and pays through
// GameStatus::StoreGems, so that the shop's Coin, its counter, GameStatus::GEMS and the
// stored "GEMS" agree after every purchase, whatever the shop pages spent in between. The
// purchases of the pages go through StorePurchase and Grant too.

#include "shop/shop_manager.h"

#include <algorithm>
#include <string>

#include "common/event_manager.h"
#include "common/text_prompt.h"
#include "engine/app/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progress/game_status.h"
#include "progress/player_prefs_manager.h"
#include "progress/stats_manager.h"
#include "progress/zorvane_utils.h"
#include "sdk/sdk_manager.h"
#include "shop/bike_picture.h"
#include "shop/item_views.h"
#include "shop/scroll_manager.h"

namespace {

// The two texts differ only in the exclamation mark, full-width for bikes and ASCII for themes.
// ShowCoinNotEnough uses the first for both kinds.
constexpr const char* kBikeNotEnough = "金币不足！";
constexpr const char* kThemeNotEnough = "金币不足!";

}  // namespace

ShopManager::ShopManager() {
    Instance = this;
}

ShopManager::~ShopManager() {
    // A shop made before the old one is destroyed has already taken Instance, and must keep it.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void ShopManager::OnEnable() {
    SetSelectItem(StoredSelection(ItemType::Bike));
    SetSelectTheme(StoredSelection(ItemType::Theme));
}

int ShopManager::StoredSelection(ItemType type) const {
    const bool bike = type == ItemType::Bike;
    const int stored = bike ? Zorvane::Utils::GetCurrItem() : Zorvane::Utils::GetCurrTheme();
    const std::size_t count = bike ? BikesSprite.size() : ThemesColor.size();
    // The range is checked before Owns is asked. With 5 bikes, a stored 7 gives 0, and so does a
    // stored 3 that is not owned. An empty list gives 0 too, which SetSelectItem or SetSelectTheme
    // then refuses.
    const bool valid =
        stored >= 0 && static_cast<std::size_t>(stored) < count && Owns(type, stored);
    return valid ? stored : 0;
}

bool ShopManager::Owns(ItemType type, int index) const {
    if (type == ItemType::Bike) {
        // PP is tested because this also runs in a shop that Start refused to build; without it
        // the protected record alone decides.
        return Zorvane::Utils::IsBuyedItem(index) || (PP && PP->LoadBikePurchased(index) == 1);
    }
    return Zorvane::Utils::IsBuyTheme(index) || (PP && PP->LoadThemePurchased(index) == 1);
}

// Needs PP. Call it within StorePurchase's writes, so that both records are stored together with
// the charge.
void ShopManager::Grant(ItemType type, int index) {
    if (type == ItemType::Bike) {
        Zorvane::Utils::SetBuyedItem(index);
        PP->SaveBikePurchased(index);
    } else {
        Zorvane::Utils::SetBuyedTheme(index);
        PP->SaveThemePurchased(index);
    }
}

bool ShopManager::StorePurchase(const std::function<void()>& writes) {
    // Opened before the writes run, so that what they put into the store belongs to it. The writes
    // are called once, before this method returns, so they may capture locals by reference.
    engine::PreferenceStore::Transaction purchase = GetEngine().GetPrefs().BeginTransaction();
    writes();
    if (purchase.Commit()) {
        return true;
    }
    GetEngine().GetLog().Error(
        "ShopManager: the purchase could not be stored, so nothing is bought");
    // The writes may already have changed GameStatus::GEMS and the statistics in memory. Writing
    // the stored balance over itself sets GEMS back, LoadStatsValues does the same for the
    // counters, and UpdateItemList for Coin, the shelves and the selection.
    GameStatus::StoreGems(*PP, PP->LoadGems());
    SM->LoadStatsValues();
    UpdateItemList();
    return false;
}

// The labels, gem icons, Player, TextPrompt and ShopLight are not listed because the code tests
// them where it uses them. A scroll object must also carry a ScrollManager, which MakeItems
// dereferences.
const char* ShopManager::MissingReference() const {
    const std::pair<const char*, bool> references[] = {
        {"PP", PP != nullptr},
        {"SM", SM != nullptr},
        {"BikePrefab", static_cast<bool>(BikePrefab.build)},
        {"ThemePrefab", static_cast<bool>(ThemePrefab.build)},
        {"BikeScroll", BikeScroll && BikeScroll->GetComponent<ScrollManager>()},
        {"ThemeScroll", ThemeScroll && ThemeScroll->GetComponent<ScrollManager>()},
        {"BikeItemContent", BikeItemContent != nullptr},
        {"ThemeItemContent", ThemeItemContent != nullptr},
        {"ConfirmPanel", ConfirmPanel != nullptr},
        {"BuyBikeBtn", BuyBikeBtn != nullptr},
        {"BuyThemeBtn", BuyThemeBtn != nullptr},
        {"CoinText", CoinText != nullptr},
    };
    for (auto [name, set] : references) {
        if (!set) {
            return name;
        }
    }
    return nullptr;
}

void ShopManager::Start() {
    if (const char* missing = MissingReference()) {
        GetEngine().GetLog().Error(std::string("ShopManager: the scene sets no ") + missing +
                                   ", so the shop is not built");
        return;
    }
    ConfirmPanel->SetActive(false);
    if (BuyBikeLabel) {
        // Copied before UpdateItemList runs, because UpdateBuyButton replaces the label's text
        // with kOwnedLabel and later restores the price from this copy.
        bikePriceLabel_ = BuyBikeLabel->GetText();
    }
    if (BuyThemeLabel) {
        themePriceLabel_ = BuyThemeLabel->GetText();
    }
    RefreshCoin();
    InitItemList();
    // Must be set before UpdateItemList, which otherwise stops after the selections and leaves the
    // shelves unsorted and the buttons as they were.
    built_ = true;
    UpdateItemList();
}

// Appends each new item to the shelf and to the carousel in the same order, so position, Index and
// item number agree: the third bike is "Bike2" with Index 2. Neither list is cleared, so it must
// run once per kind. The template must carry an Item.
void ShopManager::MakeItems(const engine::ObjectTemplate& prefab, engine::SceneObject& content,
                            engine::SceneObject& scroll, const char* name, std::size_t count,
                            Shelf& shelf) {
    auto& carousel = *scroll.GetComponent<ScrollManager>();
    for (std::size_t i = 0; i < count; ++i) {
        engine::SceneObject& copy = GetWorld().Instantiate(prefab, &content.GetTransform());
        copy.SetName(name + std::to_string(i));
        Item* view = copy.GetComponent<Item>();
        view->Index = static_cast<int>(i);
        view->CoinValue = kItemPrice;
        shelf.views.push_back(view);
        carousel.BikeTrans.push_back(&copy.GetTransform());
    }
}

void ShopManager::InitItemList() {
    MakeItems(BikePrefab, *BikeItemContent, *BikeScroll, "Bike", BikesSprite.size(), bikes_);
    for (std::size_t i = 0; i < bikes_.views.size(); ++i) {
        static_cast<BikeItemView*>(bikes_.views[i])
            ->SetSprite(BikesSprite[i].BikeBody, BikesSprite[i].BikeWheel);
    }
    MakeItems(ThemePrefab, *ThemeItemContent, *ThemeScroll, "Theme", ThemesColor.size(), themes_);
    for (std::size_t i = 0; i < themes_.views.size(); ++i) {
        static_cast<ThemeItemView*>(themes_.views[i])->SetColor(ThemesColor[i]);
    }
}

// Rebuilds both lists from Owns, which picks up what the shop pages sold meanwhile. Index order is
// kept here, while Buy appends to owned.
void ShopManager::SortShelf(Shelf& shelf, ItemType type) {
    shelf.locked.clear();
    shelf.owned.clear();
    for (Item* view : shelf.views) {
        (Owns(type, view->Index) ? shelf.owned : shelf.locked).push_back(view);
    }
}

void ShopManager::UpdateItemList() {
    // Done even in an unbuilt shop, so that the world bike and the road still get their look.
    SetSelectItem(StoredSelection(ItemType::Bike));
    SetSelectTheme(StoredSelection(ItemType::Theme));
    if (!built_) {
        return;
    }
    RefreshCoin();
    SortShelf(bikes_, ItemType::Bike);
    SortShelf(themes_, ItemType::Theme);
    // The buttons and the shop light read the sorted shelves, so this follows SortShelf.
    BuyBikeBtn->SetActive(!bikes_.locked.empty());
    BuyThemeBtn->SetActive(!themes_.locked.empty());
    UpdateBuyButton(ItemType::Bike);
    UpdateBuyButton(ItemType::Theme);
    UpdateShopLight();
}

// Works on the centred item, not the selected one. Without a label the gem icon is left alone too.
void ShopManager::UpdateBuyButton(ItemType type) {
    const bool bike = type == ItemType::Bike;
    engine::Text* label = bike ? BuyBikeLabel : BuyThemeLabel;
    if (!built_ || !label) {
        return;
    }
    const bool owned = Owns(type, bike ? BikeIndex : ThemeIndex);
    label->SetText(owned ? kOwnedLabel : bike ? bikePriceLabel_ : themePriceLabel_);
    if (engine::SceneObject* gem = bike ? BuyBikeGem : BuyThemeGem) {
        gem->SetActive(!owned);
    }
}

// Ownership is not tested here; that is up to the callers. An index out of range changes nothing
// but the log.
void ShopManager::SetSelectItem(int _index) {
    if (_index < 0 || static_cast<std::size_t>(_index) >= BikesSprite.size()) {
        GetEngine().GetLog().Error("ShopManager: there is no bike " + std::to_string(_index) +
                                   " (" + std::to_string(BikesSprite.size()) + " bikes)");
        return;
    }
    Zorvane::Utils::SetSelectedItemIndex(_index);
    Zorvane::Utils::SetCurrItem(_index);
    const BikeStruct& bike = BikesSprite[static_cast<std::size_t>(_index)];
    if (Player) {
        Player->Get<engine::SpriteRenderer>().SetSprite(bike.BikeBody);
        for (const char* wheel : {"F_Wheel", "R_Wheel"}) {
            if (engine::Transform* child = Player->GetTransform().FindChild(wheel)) {
                child->Object().Get<engine::SpriteRenderer>().SetSprite(bike.BikeWheel);
            } else {
                GetEngine().GetLog().Error(std::string("ShopManager: the Player has no ") + wheel);
            }
        }
    }
    UpdateBikeState();
}

void ShopManager::SetSelectTheme(int _index) {
    if (_index < 0 || static_cast<std::size_t>(_index) >= ThemesColor.size()) {
        GetEngine().GetLog().Error("ShopManager: there is no theme " + std::to_string(_index) +
                                   " (" + std::to_string(ThemesColor.size()) + " themes)");
        return;
    }
    Zorvane::Utils::SetSelectedThemeIndex(_index);
    Zorvane::Utils::SetCurrTheme(_index);
    // Sent after the selection is stored, so that a listener reading the current theme gets the
    // new one.
    EventManager::Instance().DispatchEvent(kThemeEvent, _index);
    UpdateThemeState();
}

void ShopManager::UpdateBikeState() {
    for (Item* view : bikes_.views) {
        view->UpdateStatus();
    }
    UpdateBuyButton(ItemType::Bike);
}

void ShopManager::UpdateThemeState() {
    for (Item* view : themes_.views) {
        view->UpdateStatus();
    }
    UpdateBuyButton(ItemType::Theme);
}

// No draw is made: the item sold is the one BikeIndex or ThemeIndex names. A balance of 600
// becomes 350; at 249 the prompts appear and control runs on to the statistics and counter below.
// A value other than 0 or 1 goes straight there.
void ShopManager::RandomBuy(int itemType) {
    if (!built_) {
        return;
    }
    if (itemType == static_cast<int>(ItemType::Bike) ||
        itemType == static_cast<int>(ItemType::Theme)) {
        const auto type = static_cast<ItemType>(itemType);
        const bool bike = type == ItemType::Bike;
        // An owned item is never charged for, whatever the balance.
        if ((bike ? bikes_ : themes_).locked.empty() || Owns(type, bike ? BikeIndex : ThemeIndex)) {
            return;
        }
        // The stored balance decides: a shop page may have spent gems since Coin was read.
        Coin = PP->LoadGems();
        if (Coin >= kItemPrice) {
            // A purchase saves the statistics itself, in its transaction.
            if (Buy(type)) {
                // When Buy fails, StorePurchase has already refreshed the counter and the light
                // through UpdateItemList.
                CoinText->SetText(std::to_string(Coin));
                UpdateShopLight();
            }
            return;
        }
        ShowNotEnoughGems(type);
    }
    SM->SaveStats();
    CoinText->SetText(std::to_string(Coin));
    UpdateShopLight();
}

void ShopManager::ShowNotEnoughGems(ItemType type) {
    const bool bike = type == ItemType::Bike;
    // The leading :: reaches the class, since the member TextPrompt hides its name here.
    if (::TextPrompt::Instance) {
        ::TextPrompt::Instance->ShowText(&GetTransform(), bike ? kBikeNotEnough : kThemeNotEnough);
    }
    Instance->ShowCoinNotEnough(&(bike ? BuyBikeBtn : BuyThemeBtn)->GetTransform());
}

// Expects RandomBuy's checks: Coin just read and at least the price, the candidate still locked.
// It touches the shelves and the screen only once the store has taken the purchase, so a failure
// has nothing here to undo.
bool ShopManager::Buy(ItemType type) {
    const bool bike = type == ItemType::Bike;
    Shelf& shelf = bike ? bikes_ : themes_;
    Item* view = shelf.views.at(static_cast<std::size_t>(bike ? BikeIndex : ThemeIndex));
    const int index = view->Index;
    const bool stored = StorePurchase([&] {
        GameStatus::StoreGems(*PP, Coin - view->CoinValue);
        Grant(type, index);
        if (bike) {
            StatsManager::CountUnlockedBike();
        } else {
            StatsManager::CountUnlockedTheme();
        }
        // Saved after the count and within the transaction, so that the stored statistics cannot
        // include a purchase that was not stored.
        SM->SaveStats();
    });
    if (!stored) {
        return false;
    }
    Coin = GameStatus::GEMS;
    std::erase(shelf.locked, view);
    shelf.owned.push_back(view);
    if (bike) {
        CurrBikeIndex = index;
        UpdateBikeState();
        ShowConfirmPopup(BikesSprite.at(static_cast<std::size_t>(index)));
        // The item was locked when it reached the centre, so the carousel did not select it; the
        // purchase has to.
        SetSelectItem(index);
    } else {
        CurrThemeIndex = index;
        UpdateThemeState();
        ShowConfirmPopup(view->ItemImg->GetSprite(), view->ItemImg->GetColor());
        SetSelectTheme(index);
    }
    (bike ? BuyBikeBtn : BuyThemeBtn)->SetActive(!shelf.locked.empty());
    UpdateBuyButton(type);
    SDKManager& sdk = SDKManager::Instance(GetWorld());
    sdk.ShowBanner("0");
    sdk.ShowInters();
    return true;
}

void ShopManager::ShowCoinNotEnough(const engine::Transform* tra) {
    if (TextPrompt) {
        TextPrompt->ShowText(tra, kBikeNotEnough);
    }
}

engine::Image* ShopManager::ConfirmPicture() {
    engine::Transform* child = ConfirmPanel->GetTransform().FindChild("Bike");
    auto* picture = child ? child->Object().GetComponent<engine::Image>() : nullptr;
    if (!picture) {
        GetEngine().GetLog().Error("ShopManager: the ConfirmPanel has no \"Bike\" image");
    }
    return picture;
}

void ShopManager::ShowConfirmPopup(const BikeStruct& bike) {
    ConfirmPanel->SetActive(true);
    // The panel opens even when the picture is missing; ConfirmPicture logs that and gives null.
    if (engine::Image* picture = ConfirmPicture()) {
        ShowBike(*picture, bike.BikeBody, bike.BikeWheel);
        // Clears the tint a bought theme left, as both pop-ups share this image.
        picture->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    }
}

void ShopManager::ShowConfirmPopup(std::shared_ptr<const engine::Sprite> _sprite,
                                   engine::Color _color) {
    ConfirmPanel->SetActive(true);
    if (engine::Image* picture = ConfirmPicture()) {
        ShowBike(*picture, std::move(_sprite), nullptr);
        picture->SetColor(_color);
    }
}

void ShopManager::HideConfirm() {
    ConfirmPanel->SetActive(false);
}

void ShopManager::RefreshCoin() {
    Coin = PP->LoadGems();
    CoinText->SetText(std::to_string(Coin));
}

void ShopManager::UpdateShopLight() {
    if (ShopLight) {
        // One locked item on either shelf is enough for true, so the shelves must be up to date
        // first.
        ShopLight(!bikes_.locked.empty() || !themes_.locked.empty());
    }
}
