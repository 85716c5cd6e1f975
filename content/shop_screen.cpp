// Layout: the screen is 1080 x 1920; the header (title and gem counter) keeps the top 280 units,
// and below it either the shop's main part (the two carousels) or one of the pages is shown.
// Carousel items sit 320 units apart in content that has half a view of room at each end, so
// item i is centred at the normalized position i / (n - 1): the snap points.

#include "content/shop_screen.h"

#include <array>
#include <string>
#include <vector>

#include "common/scene_object_extension.h"
#include "common/text_prompt.h"
#include "content/bike_art.h"
#include "content/bike_geometry.h"
#include "content/icons.h"
#include "content/shop_art.h"
#include "content/themes.h"
#include "content/ui_kit.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/trigger_area.h"
#include "game/game_controller.h"
#include "progress/stats_manager.h"
#include "shop/bike_picture.h"
#include "shop/bikes_shop_manager.h"
#include "shop/item_views.h"
#include "shop/page_entries.h"
#include "shop/scroll_manager.h"
#include "shop/scroll_rect_ex.h"
#include "shop/shop_manager.h"
#include "shop/themes_shop_manager.h"

namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
namespace pal = palette;
using Sprite = std::shared_ptr<const engine::Sprite>;

constexpr float kViewWidth = 1080.0f;
/// The height the pages take below the header.
constexpr float kBodyHeight = 1640.0f;
// Distance between neighbouring item centres. At the base scale an item 270 wide takes 189 units,
// which leaves 131 free between two; the wider page themes take 340 x 0.7 = 238 and leave 82.
constexpr float kItemSpacing = 320.0f;
constexpr float kItemBaseScale = 0.7f;
constexpr Vec2 kBikeItemSize{270.0f, 300.0f};
constexpr Vec2 kThemeItemSize{270.0f, 210.0f};
constexpr Vec2 kPageThemeSize{340.0f, 540.0f};
/// Sprite units (world units) to reference units in the pictures.
constexpr float kItemArtScale = 82.0f;
constexpr float kPageBikeArtScale = 72.0f;
// The road sample is 2.8 world units long, so it becomes 2.8 x 105 = 294 units on the 340 wide
// page card, about 230 on a 270 wide carousel item at scale 82, and 532 on the popup's 640 wide
// sky at 190.
constexpr float kPageThemeArtScale = 105.0f;
constexpr float kPopupArtScale = 190.0f;
/// The trigger area at a carousel's centre: narrow, so one item at a time is in it.
constexpr float kCentreAreaWidth = 20.0f;
constexpr Vec2 kWideButton{620.0f, 130.0f};
constexpr Vec2 kBuyButton{600.0f, 120.0f};

/// A bike not bought yet shows as a dark silhouette.
constexpr Color kSilhouette = Color::Hex(0x120C2E);
constexpr Color kLockedCard{0.45f, 0.45f, 0.5f, 1.0f};
constexpr Color kCard = Color::Hex(0x1E1646);
/// The first background of the game, behind the theme samples.
constexpr Color kSky = Color::Hex(0x0017FF);

// Indexed by bike. The list may be shorter than the bikes: BikeName then takes the name from the
// bike's design.
constexpr std::array<const char*, 8> kBikeNames = {"越野先锋", "长街巡航", "疾风刀锋", "复古踏板",
                                                   "泥地四驱", "咖啡62",   "霓虹X",    "巨轮怪兽"};

// The members are shared pointers, so copying the struct into the item templates keeps the sprites
// alive without drawing anything again.
struct Sprites {
    Sprite light = shop_art::LightBurst(210.0f, pal::kGold);
    Sprite pinkFrame = shop_art::Frame(kBikeItemSize, 6.0f, pal::kPink);
    // The three frames are nested so that their lines do not touch. On a bike item the pink line
    // runs between 270 and 258 units of width, the white line's inner edge is at 296 - 16 = 280,
    // and the yellow line's outer edge is at 246.
    Sprite whiteFrame = shop_art::Frame(kBikeItemSize + Vec2{26.0f, 26.0f}, 8.0f, pal::kWhite);
    Sprite yellowFrame = shop_art::Frame(kBikeItemSize - Vec2{24.0f, 24.0f}, 8.0f, pal::kGold);
    Sprite themePinkFrame = shop_art::Frame(kThemeItemSize, 6.0f, pal::kPink);
    Sprite themeWhiteFrame =
        shop_art::Frame(kThemeItemSize + Vec2{26.0f, 26.0f}, 8.0f, pal::kWhite);
    Sprite themeYellowFrame =
        shop_art::Frame(kThemeItemSize - Vec2{24.0f, 24.0f}, 8.0f, pal::kGold);
    Sprite padlock = shop_art::Padlock(54.0f, pal::kInk);
    Sprite bigPadlock = shop_art::Padlock(96.0f, pal::kGold);
    Sprite tick = shop_art::Tick(50.0f, Color::Hex(0x1C9E3A));
    Sprite road = shop_art::RoadSample();
    Sprite pageCard = shop_art::Card(kPageThemeSize);
    Sprite pageFrame = shop_art::Frame({480.0f, 250.0f}, 5.0f, pal::kCyan);
};

std::string BikeName(std::size_t i) {
    return i < kBikeNames.size() ? kBikeNames[i] : std::string(BikeDesigns().at(i).name);
}

// Themes without a name are numbered from 1 for the player: an unnamed theme at index 9 becomes
// "主题10".
std::string ThemeName(std::size_t i) {
    return i < kThemeNames.size() ? kThemeNames[i] : "主题" + std::to_string(i + 1);
}

// Five items give 0, 0.25, 0.5, 0.75 and 1. A single item is put at 0, as dividing by count - 1
// would divide by zero, and no items give an empty list.
std::vector<float> SnapPoints(std::size_t count) {
    std::vector<float> points;
    for (std::size_t i = 0; i < count; ++i) {
        points.push_back(count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f);
    }
    return points;
}

/// A sprite shown at its own size (shop/bike_picture.h).
engine::Image& Art(UiKit& ui, SceneObject& parent, const std::string& name, Sprite sprite,
                   Vec2 position, Color color = pal::kWhite) {
    engine::Image& image = ui.Picture(parent, name, nullptr, position, {1.0f, 1.0f});
    ShowSprite(image, std::move(sprite));
    image.SetColor(color);
    return image;
}

/// A bike picture: the body image scaled from world units, with its two wheels at the axles.
engine::Image& BikePicture(UiKit& ui, SceneObject& parent, const std::string& name, Vec2 position,
                           float scale) {
    // Only this object is scaled. The wheels are its children, so the axle positions stay in the
    // bike's world units and follow the body's scale. The front wheel is child 0 and the rear
    // wheel child 1, an order BikeItemTemplate relies on. The sprites start empty and have to be
    // filled in by whoever shows a bike, as BuildBikeEntry does with ShowBike.
    engine::Image& picture = ui.Picture(parent, name, nullptr, position, {1.0f, 1.0f});
    picture.GetTransform().SetLocalScale({scale, scale});
    ui.Picture(picture.Object(), "F_Wheel", nullptr, bike::kFrontAxle, {1.0f, 1.0f});
    ui.Picture(picture.Object(), "R_Wheel", nullptr, bike::kRearAxle, {1.0f, 1.0f});
    return picture;
}

engine::Text& GemCounter(UiKit& ui, SceneObject& parent, const std::string& name) {
    auto& card = ui.Panel(parent, name + "Card", {-40.0f, -40.0f}, {330.0f, 110.0f}, pal::kShade,
                          55.0f, kTopRight);
    ui.Picture(card.Object(), name + "Icon", icons::Gem(), {-110.0f, 0.0f}, {80.0f, 80.0f});
    return ui.Label(card.Object(), name, "0", {40.0f, 0.0f}, 64, pal::kGold, kCentre,
                    {220.0f, 100.0f}, engine::TextAlign::Left);
}

// The price is written into the label once, when the button is built, so it has to be the value
// the purchase uses. The gem icon is named after the button plus "Gem", which is how WireBuyLabel
// finds it again.
engine::Button& PriceButton(UiKit& ui, SceneObject& parent, const std::string& name,
                            const std::string& label, int price, Vec2 position, Color face,
                            std::function<void()> onClick) {
    auto& button = ui.Button(parent, name, label + "  " + std::to_string(price), position,
                             kBuyButton, face, std::move(onClick), kCentre, 54);
    ui.Picture(button.Object(), name + "Gem", icons::Gem(), {230.0f, 0.0f}, {56.0f, 56.0f});
    return button;
}

/// The label and gem icon of a PriceButton, for the shop to show whether the centred item is
/// owned.
void WireBuyLabel(SceneObject& button, engine::Text*& label, SceneObject*& gem) {
    // Both children are looked up by name and used without a check, so the button must come from
    // PriceButton and keep the names it was built with.
    const std::string name = button.Name();
    label = button.GetTransform().FindChild(name + "Label")->Object().GetComponent<engine::Text>();
    gem = &button.GetTransform().FindChild(name + "Gem")->Object();
}

/// Which slot of its row a new item takes: the next one.
float NextSlotX(const SceneObject& item) {
    // The item must already be a child of the row, because the count includes it: the first item
    // sees 1 child and takes slot 0 at x = 540, the third sees 3 and takes slot 2 at 540 + 640 =
    // 1180. Anything else put into the row would use up a slot.
    const int slot = item.GetTransform().Parent()->ChildCount() - 1;
    return kViewWidth * 0.5f + kItemSpacing * static_cast<float>(slot);
}

/// An element of a carousel's content, in the next slot of its row, at the base scale.
void PlaceInRow(SceneObject& item, Vec2 size) {
    auto& rect = item.AddComponent<engine::RectNode>();
    // Anchored to the middle of the content's left edge, so that x counts from there, as NextSlotX
    // assumes.
    rect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect.SetAnchoredPosition({NextSlotX(item), 0.0f});
    rect.SetSize(size);
    item.GetTransform().SetLocalScale({kItemBaseScale, kItemBaseScale});
    // Meets the carousel's narrow centre area when the item is scrolled to the middle.
    item.AddComponent<engine::TriggerArea>();
}

/// The decorations behind an item's picture: the light, the card and the three frames.
void DecorateUnder(UiKit& ui, SceneObject& item, Item& view, const Sprites& art, bool bike,
                   Color card) {
    // Elements made later are drawn over earlier ones, so the order of these calls sets the
    // layers, from the light at the back to the yellow frame. For the same reason an item calls
    // this before it makes its picture, and DecorateOver after it.
    const Vec2 size = bike ? kBikeItemSize : kThemeItemSize;
    view.RotationLight = &Art(ui, item, "RotationLight", art.light, {}).Object();
    ui.Panel(item, "Card", {}, size, card, 30.0f);
    view.PinkFrame =
        &Art(ui, item, "PinkFrame", bike ? art.pinkFrame : art.themePinkFrame, {}).Object();
    view.WhiteFrame =
        &Art(ui, item, "WhiteFrame", bike ? art.whiteFrame : art.themeWhiteFrame, {}).Object();
    view.YellowFrame =
        &Art(ui, item, "YellowFrame", bike ? art.yellowFrame : art.themeYellowFrame, {}).Object();
}

/// The decorations over an item's picture: the mask and the badge with its tick or lock.
void DecorateOver(UiKit& ui, SceneObject& item, Item& view, const Sprites& art, Vec2 size) {
    view.Mask = &ui.Panel(item, "Mask", {}, size, pal::kShade.WithAlpha(0.55f), 30.0f).Object();
    // Centre of the badge, 36 units in from the lower right corner: (99, -114) on a bike item and
    // (99, -69) on a theme item. The tick and the lock share this spot, so whoever updates the
    // item must show only one of them.
    const Vec2 badge{size.x * 0.5f - 36.0f, -size.y * 0.5f + 36.0f};
    view.Toggle = &ui.Panel(item, "Toggle", badge, {74.0f, 74.0f}, pal::kWhite, 37.0f).Object();
    view.Check = &Art(ui, item, "Check", art.tick, badge).Object();
    view.Lock = &Art(ui, item, "Lock", art.padlock, badge).Object();
}

// The builder runs when the template is instantiated, which can be after BuildShopScreen has
// returned. It therefore holds its own copy of the art and makes a UiKit from the item's world
// instead of capturing references to locals.
engine::ObjectTemplate BikeItemTemplate(const Sprites& art) {
    return {"BikeItem", [art](SceneObject& item) {
                UiKit ui(item.GetWorld());
                item.SetTag("Player");
                PlaceInRow(item, kBikeItemSize);
                auto& view = item.AddComponent<BikeItemView>();
                DecorateUnder(ui, item, view, art, true, kCard);
                view.ItemImg = &BikePicture(ui, item, "ItemImg", {0.0f, 20.0f}, kItemArtScale);
                view.FrontImg =
                    view.ItemImg->GetTransform().Child(0)->Object().GetComponent<engine::Image>();
                view.RearImg =
                    view.ItemImg->GetTransform().Child(1)->Object().GetComponent<engine::Image>();
                DecorateOver(ui, item, view, art, kBikeItemSize);
            }};
}

engine::ObjectTemplate ThemeItemTemplate(const Sprites& art) {
    return {"ThemeItem", [art](SceneObject& item) {
                UiKit ui(item.GetWorld());
                item.SetTag("Road");
                PlaceInRow(item, kThemeItemSize);
                auto& view = item.AddComponent<ThemeItemView>();
                DecorateUnder(ui, item, view, art, false, kSky);
                view.ItemImg = &ui.Picture(item, "ItemImg", nullptr, {0.0f, 10.0f}, {1.0f, 1.0f});
                view.ItemImg->GetTransform().SetLocalScale({kItemArtScale, kItemArtScale});
                view.SetSprite(art.road);
                DecorateOver(ui, item, view, art, kThemeItemSize);
            }};
}

/// A carousel of `count` items at height `y` of `parent`: the scroll view with its content, the
/// centre trigger area and the snap points.
template <typename Carousel>
Carousel& BuildCarousel(UiKit& ui, SceneObject& parent, const std::string& name,
                        const std::string& contentName, float y, float height, std::size_t count,
                        const engine::PanelGroup& shopScreen) {
    SceneObject& scroll = ui.Box(parent, name, {0.0f, y}, {kViewWidth, height});
    auto& view = scroll.AddComponent<engine::ScrollView>();
    // The content must stay the scroll view's first child: BuildThemePage and BuildShopScreen
    // fetch it as Child(0).
    SceneObject& content = ui.Box(scroll, contentName, {}, {}, {{0.0f, 0.5f}, {0.0f, 0.5f}});
    auto& contentRect = *content.GetComponent<engine::RectNode>();
    // One view width plus one spacing per further item: 8 items give 1080 + 7 x 320 = 3320, so the
    // last item, at 540 + 2240 = 2780, has 540 units left to the right end. The check for 0
    // matters because `count` is unsigned, and 0 - 1 would wrap round to a huge number.
    contentRect.SetSize(
        {kViewWidth + kItemSpacing * static_cast<float>(count > 0 ? count - 1 : 0), height});
    view.SetContent(&contentRect);
    scroll.AddComponent<engine::TriggerArea>().SetSize({kCentreAreaWidth, height * 0.8f});
    auto& carousel = scroll.AddComponent<Carousel>();
    carousel.shopScreen = &shopScreen;
    // Only the room and the snap points for `count` items are set up here. The number of items put
    // in later must equal `count`, or the snap points no longer match them.
    carousel.itemList = SnapPoints(count);
    return carousel;
}

engine::PanelGroup& Overlay(UiKit& ui, SceneObject& parent, const std::string& name) {
    // Anchored to the bottom like its page but 1920 high against the page's 1640, so it reaches
    // 280 further up and covers the header as well.
    SceneObject& box = ui.Box(parent, name, {}, {kViewWidth, 1920.0f}, kBottom);
    auto& dim = box.AddComponent<engine::Image>();
    dim.SetColor(pal::kShade.WithAlpha(0.85f));
    auto& group = box.AddComponent<engine::PanelGroup>();
    ShopPage::DisableCG(group);
    return group;
}

void BuildConfirmPanel(UiKit& ui, SceneObject& screen, ShopManager& shop, const Sprites& art) {
    auto& panel = ui.Fill(screen, "ConfirmPanel", pal::kShade.WithAlpha(0.85f));
    // Makes the dimmed background take presses, so that the shop's buttons beneath it cannot be
    // used while the panel is open.
    panel.SetRaycastTarget(true);
    SceneObject& p = panel.Object();
    ui.Panel(p, "ConfirmCard", {0.0f, 20.0f}, {840.0f, 860.0f}, pal::kInk, 48.0f);
    Art(ui, p, "ConfirmLight", art.light, {0.0f, 60.0f});
    BikePicture(ui, p, "Bike", {0.0f, 40.0f}, kPopupArtScale);
    ui.Label(p, "ConfirmTitle", "购买成功！", {0.0f, 340.0f}, 76, pal::kGold);
    ui.Button(p, "ConfirmClose", "好的", {0.0f, -280.0f}, kWideButton, pal::kLime,
              [&shop] { shop.HideConfirm(); });
    shop.ConfirmPanel = &p;
}

void PageHeading(UiKit& ui, SceneObject& page, const std::string& name, const std::string& title,
                 const std::string& hint) {
    ui.Label(page, name + "Title", title, {0.0f, 730.0f}, 84, pal::kGold, kCentre,
             {1000.0f, 120.0f});
    ui.Label(page, name + "Hint", hint, {0.0f, 640.0f}, 40);
}

// The main part and the pages occupy the same area, so a switch hides one as it shows the other.
// The back buttons pass the same two objects the other way round.
void Navigate(SceneObject& from, SceneObject& to) {
    SceneObjectExtension::Hide(from);
    SceneObjectExtension::Show(to);
}

// The text starts empty. `at` is where the notice's flight begins, and the popup cards are placed
// to keep clear of that flight.
engine::Text& Tip(UiKit& ui, SceneObject& page, const std::string& name, Vec2 at) {
    return ui.Label(page, name, "", at, 60, pal::kWhite, kCentre, {900.0f, 100.0f});
}

void BuildBikeEntry(UiKit& ui, SceneObject& root, std::size_t i, const ShopManager::BikeStruct& b,
                    const Sprites& art) {
    const std::string n = std::to_string(i);
    const std::size_t row = i / 2;  // two entries a row
    const float x = (i % 2 == 0) ? -250.0f : 250.0f;
    // Bike 5 lands in row 2, right column, at (250, -138). Rows are 275 apart for entries 250
    // high, and four rows reach from 537 down to -538, which just fits the 1100 high root; a ninth
    // bike would start a fifth row below it.
    const float y = 412.0f - 275.0f * static_cast<float>(row);
    auto& entry = ui.Panel(root, "PageBike" + n, {x, y}, {480.0f, 250.0f}, kCard, 30.0f);
    SceneObject& e = entry.Object();
    e.AddComponent<ItemBike>();
    // Child 0, a caption the page clears; 1, the picture; 2, the frame; 3, the name; 4, the lock.
    ui.Label(e, "PageBikeTag" + n, "", {-170.0f, 95.0f}, 32, pal::kGold, kCentre, {120.0f, 40.0f});
    engine::Image& picture =
        BikePicture(ui, e, "PageBikePic" + n, {0.0f, 25.0f}, kPageBikeArtScale);
    ShowBike(picture, b.BikeBody, b.BikeWheel);
    Art(ui, e, "PageBikeFrame" + n, art.pageFrame, {});
    ui.Label(e, "PageBikeName" + n, BikeName(i), {0.0f, -95.0f}, 38, pal::kWhite, kCentre,
             {440.0f, 50.0f});
    auto& lock =
        ui.Panel(e, "PageBikeLock" + n, {}, {480.0f, 250.0f}, pal::kShade.WithAlpha(0.45f), 30.0f);
    Art(ui, lock.Object(), "PageBikeLockIcon" + n, art.bigPadlock, {0.0f, 15.0f});
    // Only the first bike starts unlocked, in full colour; the others are silhouettes under a
    // lock. This is the look at build time, as no saved progress is read here.
    const bool free = i == 0;
    TintBike(picture, free ? pal::kWhite : kSilhouette);
    lock.Object().SetActive(!free);
}

SceneObject& BuildBikePage(UiKit& ui, SceneObject& screen, SceneObject& main, ShopManager& shop,
                           StatsManager& stats, const Sprites& art) {
    SceneObject& page = ui.Box(screen, "BikePage", {}, {kViewWidth, kBodyHeight}, kBottom);
    PageHeading(ui, page, "BikePage", "幸运车库", "每次购买随机解锁一辆新车");
    SceneObject& root = ui.Box(page, "BikesShop", {0.0f, 50.0f}, {1000.0f, 1100.0f});
    // The manager sits on an object that holds just the entries, in bike order, so an entry's
    // child index equals its bike index. Title, buttons and popup belong to the page instead,
    // where they do not disturb that count.
    auto& manager = root.AddComponent<BikesShopManager>();
    for (std::size_t i = 0; i < shop.BikesSprite.size(); ++i) {
        BuildBikeEntry(ui, root, i, shop.BikesSprite[i], art);
    }
    PriceButton(ui, page, "BuyRandomBike", "随机购买", kBikePagePrice, {0.0f, -590.0f}, pal::kGold,
                [&manager] { manager.TryPurchaseBike(); });
    ui.Button(
        page, "BikePageBack", "返回商店", {0.0f, -740.0f}, {480.0f, 120.0f}, pal::kCyan,
        [&page, &main] { Navigate(page, main); }, kCentre, 54);

    engine::PanelGroup& panel = Overlay(ui, page, "NewBikePanel");
    SceneObject& p = panel.Object();
    // The overlay's centre is 140 above the page's; the card stays below the notice's flight
    // (y 400 to 750 of the page).
    ui.Panel(p, "NewBikeCard", {0.0f, -200.0f}, {840.0f, 760.0f}, pal::kInk, 48.0f);
    Art(ui, p, "NewBikeLight", art.light, {0.0f, -140.0f});
    engine::Image& picture = BikePicture(ui, p, "NewBikeImage", {0.0f, -170.0f}, kPopupArtScale);
    ui.Label(p, "NewBikeTitle", "获得新车辆！", {0.0f, 90.0f}, 76, pal::kGold);
    ui.Button(p, "NewBikeClose", "太棒了", {0.0f, -480.0f}, kWideButton, pal::kLime,
              [&manager] { manager.DisableNewBikeCG(); });

    manager.PPM = shop.PP;
    manager.SM = &stats;
    manager.TipText = &Tip(ui, page, "BikeTip", {0.0f, 400.0f}).Object();
    manager.Shop = &shop;
    manager.PlayerSprite = shop.Player->GetComponent<engine::SpriteRenderer>();
    // The constant that the button's label was built from, so that the manager's price and the one
    // shown agree.
    manager.bikePrice = kBikePagePrice;
    manager.NewBikePanel = &panel;
    manager.NewBikeImage = &picture;
    return page;
}

/// A theme page entry: its card (tinted while locked) with a button, the road sample in the
/// theme's colour (faint while locked), the lock overlay and the name.
engine::Transform& BuildThemeEntry(UiKit& ui, SceneObject& content, std::size_t i, Color colour,
                                   const Sprites& art) {
    const std::string n = std::to_string(i);
    const bool free = i == 0;
    // Created directly under the content, because PlaceInRow derives the slot from the number of
    // children there.
    SceneObject& e = content.GetWorld().CreateObject("PageTheme" + n, &content.GetTransform());
    PlaceInRow(e, kPageThemeSize);
    auto& card = e.AddComponent<engine::Image>();
    ShowSprite(card, art.pageCard);
    card.SetColor(free ? pal::kWhite : kLockedCard);
    e.AddComponent<engine::Button>();
    e.AddComponent<ThemeItem>().index = static_cast<int>(i);
    engine::Image& road = Art(ui, e, "PageThemeRoad" + n, art.road, {0.0f, 70.0f},
                              colour.WithAlpha(free ? 1.0f : 0.3f));
    road.GetTransform().SetLocalScale({kPageThemeArtScale, kPageThemeArtScale});
    auto& lock =
        ui.Panel(e, "PageThemeLock" + n, {}, kPageThemeSize, pal::kShade.WithAlpha(0.4f), 30.0f);
    lock.SetRaycastTarget(true);
    // A locked theme cannot be applied: its lock takes the press from the entry's button.
    auto& blocker = lock.Object().AddComponent<engine::Button>();
    // White tints leave the overlay's own colour unchanged, so the disabled button is not visible
    // as one.
    blocker.SetInteractable(false);
    blocker.SetTints({pal::kWhite, pal::kWhite, pal::kWhite});
    Art(ui, lock.Object(), "PageThemeLockIcon" + n, art.bigPadlock, {0.0f, 70.0f});
    lock.Object().SetActive(!free);
    ui.Label(e, "PageThemeName" + n, ThemeName(i), {0.0f, -200.0f}, 52, pal::kWhite, kCentre,
             {300.0f, 70.0f});
    return e.GetTransform();
}

SceneObject& BuildThemePage(UiKit& ui, SceneObject& screen, SceneObject& main, ShopManager& shop,
                            StatsManager& stats, const engine::PanelGroup& shopScreen,
                            const Sprites& art) {
    SceneObject& page = ui.Box(screen, "ThemePage", {}, {kViewWidth, kBodyHeight}, kBottom);
    PageHeading(ui, page, "ThemePage", "主题工坊", "滑动或点按已解锁的主题，为跑道换色");
    auto& carousel = BuildCarousel<ScrollRectEx>(ui, page, "ThemeCarousel", "ThemesShop", 40.0f,
                                                 660.0f, shop.ThemesColor.size(), shopScreen);
    // The content is both the row the entries go into and the manager's object. The carousel also
    // gets the manager and the entries' transforms, the latter in theme order to match the snap
    // points.
    SceneObject& root = carousel.Object().GetTransform().Child(0)->Object();
    auto& manager = root.AddComponent<ThemesShopManager>();
    carousel.shopManager = &manager;
    for (std::size_t i = 0; i < shop.ThemesColor.size(); ++i) {
        carousel.GunsTran.push_back(&BuildThemeEntry(ui, root, i, shop.ThemesColor[i], art));
    }
    PriceButton(ui, page, "BuyRandomTheme", "随机购买", kThemePagePrice, {0.0f, -560.0f},
                pal::kGold, [&manager] { manager.TryPurchaseTheme(); });
    ui.Button(
        page, "ThemePageBack", "返回商店", {0.0f, -720.0f}, {480.0f, 120.0f}, pal::kCyan,
        [&page, &main] { Navigate(page, main); }, kCentre, 54);

    // Made after the heading, carousel and buttons so that it is drawn over them; the tip is added
    // later still and stays above it.
    engine::PanelGroup& panel = Overlay(ui, page, "NewThemePanel");
    SceneObject& p = panel.Object();
    // The overlay's centre is 140 above the page's; the card stays above the notice's flight
    // (y -380 to 100 of the page).
    ui.Panel(p, "NewThemeCard", {0.0f, 320.0f}, {840.0f, 620.0f}, pal::kInk, 48.0f);
    ui.Panel(p, "NewThemeSky", {0.0f, 330.0f}, {640.0f, 300.0f}, kSky, 30.0f);
    engine::Image& sample = Art(ui, p, "NewRoadImage", art.road, {0.0f, 360.0f});
    sample.GetTransform().SetLocalScale({kPopupArtScale, kPopupArtScale});
    ui.Label(p, "NewThemeTitle", "获得新主题！", {0.0f, 560.0f}, 76, pal::kGold);
    ui.Button(p, "NewThemeClose", "太棒了", {0.0f, 100.0f}, kWideButton, pal::kLime,
              [&manager] { manager.DisableNewThemeCG(); });

    manager.PPM = shop.PP;
    manager.SM = &stats;
    manager.TipText = &Tip(ui, page, "ThemeTip", {0.0f, -380.0f}).Object();
    manager.Shop = &shop;
    manager.themePrice = kThemePagePrice;
    manager.NewThemePanel = &panel;
    manager.NewRoadImage = &sample;
    return page;
}

}  // namespace

// `shop` must already hold its Player, PP, BikesSprite and ThemesColor, which are read here to
// size the carousels, fill the pages and set up their managers. The callbacks keep references to
// `gc`, `shop` and the managers, so these must outlive the screen's buttons.
engine::PanelGroup& BuildShopScreen(UiKit& ui, engine::SceneObject& canvas, GameController& gc,
                                    ShopManager& shop, StatsManager& stats) {
    const Sprites art;
    engine::PanelGroup& screen = ui.Screen(canvas, "SHOP_CG");
    SceneObject& s = screen.Object();
    ui.Fill(s, "SHOP_CGShade", pal::kShade);
    ui.Label(s, "SHOP_CGTitle", "商店", {0.0f, -160.0f}, 110, pal::kWhite, kTop, {1000.0f, 180.0f});
    shop.CoinText = &GemCounter(ui, s, "T_Gems_Shop");
    shop.SM = &stats;
    // The callback passes the shop's flag on to `gc`, so the shop needs no link of its own to the
    // GameController for this.
    shop.ShopLight = [&gc](bool anyLocked) { gc.SetShopLight(anyLocked); };
    shop.Object().GetTransform().SetParent(&s.GetTransform());
    shop.Object().AddComponent<engine::RectNode>();

    // The shop's main part, in its own coordinates: 1640 high, the centre 820 above the bottom.
    SceneObject& main = ui.Box(s, "ShopMain", {}, {kViewWidth, kBodyHeight}, kBottom);
    ui.Label(main, "BikeCaption", "车辆  ·  左右滑动挑选", {0.0f, 750.0f}, 46, pal::kCyan);
    auto& bikes = BuildCarousel<ScrollManager>(ui, main, "BikeScroll", "BikeItems", 525.0f, 380.0f,
                                               shop.BikesSprite.size(), screen);
    shop.BikeScroll = &bikes.Object();
    shop.BikeItemContent = &bikes.Object().GetTransform().Child(0)->Object();
    // Unlike the pages, whose entries are built here, the main carousels' items are left to the
    // shop: it receives the empty row and a template to instantiate.
    shop.BikePrefab = BikeItemTemplate(art);
    shop.BuyBikeBtn =
        &PriceButton(ui, main, "BuyBikeBtn", "购买车辆", ShopManager::kItemPrice, {0.0f, 250.0f},
                     pal::kGold,
                     [&shop] { shop.RandomBuy(static_cast<int>(ShopManager::ItemType::Bike)); })
             .Object();

    WireBuyLabel(*shop.BuyBikeBtn, shop.BuyBikeLabel, shop.BuyBikeGem);

    ui.Label(main, "ThemeCaption", "跑道主题", {0.0f, 130.0f}, 46, pal::kCyan);
    auto& themes = BuildCarousel<ScrollManager>(ui, main, "ThemeScroll", "ThemeItems", -60.0f,
                                                290.0f, shop.ThemesColor.size(), screen);
    shop.ThemeScroll = &themes.Object();
    shop.ThemeItemContent = &themes.Object().GetTransform().Child(0)->Object();
    shop.ThemePrefab = ThemeItemTemplate(art);
    shop.BuyThemeBtn =
        &PriceButton(ui, main, "BuyThemeBtn", "购买主题", ShopManager::kItemPrice, {0.0f, -290.0f},
                     pal::kGold,
                     [&shop] { shop.RandomBuy(static_cast<int>(ShopManager::ItemType::Theme)); })
             .Object();
    WireBuyLabel(*shop.BuyThemeBtn, shop.BuyThemeLabel, shop.BuyThemeGem);

    // The pages come before the buttons that open them, as the callbacks below capture references
    // to them.
    SceneObject& bikePage = BuildBikePage(ui, s, main, shop, stats, art);
    SceneObject& themePage = BuildThemePage(ui, s, main, shop, stats, screen, art);
    ui.Button(
        main, "ButtonBikePage", "幸运车库", {-255.0f, -445.0f}, {470.0f, 130.0f}, pal::kViolet,
        [&main, &bikePage] { Navigate(main, bikePage); }, kCentre, 56);
    ui.Button(
        main, "ButtonThemePage", "主题工坊", {255.0f, -445.0f}, {470.0f, 130.0f}, pal::kViolet,
        [&main, &themePage] { Navigate(main, themePage); }, kCentre, 56);
    ui.Button(main, "SHOP_CGBack", "返回", {0.0f, -615.0f}, kWideButton, pal::kCyan,
              [&gc] { gc.BackToMenu(); });
    // The main part stays active and both pages start hidden, which gives Navigate its starting
    // state: one of the three is shown at a time.
    bikePage.SetActive(false);
    themePage.SetActive(false);

    // Built after the main part and the pages, so that it is drawn over whichever of them is
    // showing.
    BuildConfirmPanel(ui, s, shop, art);
    shop.TextPrompt = &ui.Prompt(pal::kPink);  // the not-enough-gems prompt, over the shop
    return screen;
}

}  // namespace content
