// The shop screen played through the pointer: the carousels, purchases of the centred item, the
// not-enough-gems prompts, selection on reaching the centre and the road's theme.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/text_prompt.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/scroll_view.h"
#include "framework/protected_prefs.h"
#include "game/game_controller.h"
#include "progress/stats_manager.h"
#include "progress/zorvane_utils.h"
#include "road/road.h"
#include "shop/item_views.h"
#include "shop/page_entries.h"
#include "shop/shop_manager.h"
#include "shop/snap_carousel.h"
#include "tests/flows/shop_flow.h"
#include "tests/support/test_engine.h"

namespace {

using engine::SceneObject;
using test::ShopFlow;

// Gives the bare sprite pointer, so tests compare by identity: two bikes match when they use the
// same sprite object. The object must have a SpriteRenderer, as the result is dereferenced
// unchecked.
const engine::Sprite* BodyOf(const SceneObject& bike) {
    return bike.GetComponent<engine::SpriteRenderer>()->GetSprite().get();
}

// Each wheel is a child object with a sprite renderer of its own, so the body's look-up works for
// it too. The child must exist under the name given.
const engine::Sprite* WheelOf(const SceneObject& bike, const char* wheel) {
    return BodyOf(bike.GetTransform().FindChild(wheel)->Object());
}

/// Every road piece of the world that carries a renderer.
std::vector<engine::Renderer*> RoadRenderers(engine::World& world) {
    // The pointers are borrowed from the world's objects, so callers ask again once pieces may
    // have come or gone.
    std::vector<engine::Renderer*> renderers;
    for (const auto& object : world.Objects()) {
        // Inactive pieces are left out, and so are Road objects without a renderer, since neither
        // shows a colour to check.
        if (object->GetComponent<Road>() && object->ActiveInHierarchy()) {
            if (auto* renderer = object->GetComponent<engine::Renderer>()) {
                renderers.push_back(renderer);
            }
        }
    }
    return renderers;
}

class ShopFlowTest : public ::testing::Test {
protected:
    // Member order matters: the directory must exist before the flow opens its game in it, and it
    // is destroyed after the flow, once that game has closed.
    test::TempDir dir_;
    ShopFlow flow{dir_.Path()};
    // Bound after `flow`, whose constructor either leaves GameController::Instance set or throws.
    // This is the bike in the world, not a picture of one in the shop.
    SceneObject& bike = *GameController::Instance->Player;
};

// Sends raw pointer frames instead of calling Drag, because the carousel has to be examined while
// the finger is still down and again in the first frames after it lifts.
TEST_F(ShopFlowTest, DraggingFollowsTheFingerAndAReleaseGlidesToTheNearestItem) {
    flow.EnterShop();
    SnapCarousel& carousel = flow.Carousel("BikeScroll");
    const float y = flow.CentreOf("BikeScroll").y;
    using Type = engine::InputEvent::Type;
    engine::FrameInput down;
    // The finger moves by layout units, wherever the canvas lies on the screen.
    auto at = [&](float x) { return engine::Vec2{flow.OnScreen({x, 0.0f}).x, y}; };
    // The press at 700 and the moves down to 500 make 200 layout units in four equal steps of 50.
    down.events.push_back({Type::PointerDown, at(700.0f)});
    flow.Game().Engine().RunFrame(down);
    for (float x : {650.0f, 600.0f, 550.0f, 500.0f}) {
        engine::FrameInput move;
        move.events.push_back({Type::PointerMove, at(x)});
        flow.Game().Engine().RunFrame(move);
    }
    // 200 units of 7 items x 320 apart.
    EXPECT_TRUE(carousel.isDrag);
    EXPECT_NEAR(carousel.scrollRect->NormalizedPosition(), 200.0f / 2240.0f, 1e-4f);

    engine::FrameInput up;
    up.events.push_back({Type::PointerUp, at(500.0f)});
    flow.Game().Engine().RunFrame(up);
    EXPECT_FALSE(carousel.isDrag);
    // 200 of the 320 units between items is 0.625 of the way, past the half, so the target is item
    // 1 of the 7 gaps.
    EXPECT_FLOAT_EQ(carousel.targetPos, 1.0f / 7.0f) << "bike 1 is nearer than bike 0";
    // A single frame is enough to see the carousel between the release point and its target; the
    // 60 frames further down let it arrive.
    flow.Game().Frames(1);
    const float gliding = carousel.scrollRect->NormalizedPosition();
    EXPECT_GT(gliding, 200.0f / 2240.0f);
    EXPECT_LT(gliding, 1.0f / 7.0f) << "it glides there rather than jumping";
    flow.Game().Frames(60);
    EXPECT_NEAR(carousel.scrollRect->NormalizedPosition(), 1.0f / 7.0f, 1e-4f);
    EXPECT_EQ(flow.Shop().BikeIndex, 1);

    // Held 120 units either side of bike 1, bike 0 comes to 200 left of the centre, or bike 2
    // to 200 right of it (a little larger: the right zone is shifted by 2); bike 3 stays beyond
    // the zones.
    auto scale = [&](const char* item) {
        return flow.Element(item)->GetTransform().LocalScale().x;
    };
    // Read while bike 1 rests in the centre, with bike 3 two items or 640 units away. A hold of
    // 120 brings it no nearer than 520, so its scale should not change.
    const float bike3 = scale("Bike3");
    // Leaves the finger down so that the scales can be read in mid-drag; each hold must be
    // followed by release(). A positive dx pulls the items right, which moves bike 0 from 320 to
    // 200 units left of the centre.
    auto hold = [&](float dx) {
        down.events = {{Type::PointerDown, at(540.0f)}};
        flow.Game().Engine().RunFrame(down);
        for (int step = 1; step <= 3; ++step) {
            engine::FrameInput move;
            move.events.push_back({Type::PointerMove, at(540.0f + dx * step / 3)});
            flow.Game().Engine().RunFrame(move);
        }
    };
    auto release = [&] {
        // The lift carries no position, so the carousel settles from where the last move left it.
        // 120 of 320 units is under half an item, so it goes back to bike 1.
        up.events = {{Type::PointerUp, std::nullopt}};
        flow.Game().Engine().RunFrame(up);
        flow.Game().Frames(60);
    };
    hold(120.0f);
    EXPECT_NEAR(scale("Bike0"), 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(scale("Bike1"), 1.0f);
    EXPECT_FLOAT_EQ(scale("Bike3"), bike3);
    release();
    hold(-120.0f);
    EXPECT_NEAR(scale("Bike2"), 0.802f, 1e-4f);
    EXPECT_FLOAT_EQ(scale("Bike1"), 1.0f);
    EXPECT_FLOAT_EQ(scale("Bike3"), bike3);
    release();
    EXPECT_NEAR(carousel.scrollRect->NormalizedPosition(), 1.0f / 7.0f, 1e-4f) << "back to 1";
}

// 250 is exactly the price, so this covers the boundary where the balance equals the cost and ends
// at 0. One purchase is then followed through the shop's own counter, the stored values, the
// statistics, the confirmation panel and the bike in the world.
TEST_F(ShopFlowTest, ABikeBoughtWithExactly250GemsIsShownSelectedAndWornByTheWorldBike) {
    flow.SetGems(250);
    flow.EnterShop();
    flow.Centre("BikeScroll", 2);
    EXPECT_EQ(flow.Shop().BikeIndex, 2);
    EXPECT_EQ(Zorvane::Utils::GetCurrItem(), 0) << "a locked bike in the centre is a candidate";

    flow.Game().Tap("BuyBikeBtn");
    // A reference into the shop's own table, so the checks below compare the very sprites the shop
    // holds for bike 2.
    const ShopManager::BikeStruct& bought = flow.Shop().BikesSprite.at(2);
    EXPECT_EQ(flow.Shop().Coin, 0);
    EXPECT_EQ(flow.Game().Text("T_Gems_Shop"), "0");
    EXPECT_EQ(flow.Game().StoredInt("GEMS"), 0);
    EXPECT_EQ(GameController::GEMS, 0);
    EXPECT_TRUE(framework::ProtectedPrefs::GetBool("buy_item2", false));
    EXPECT_EQ(Zorvane::Utils::GetCurrItem(), 2);
    // The bike owned from the start counts as well, so one purchase makes two.
    EXPECT_EQ(StatsManager::unlockedBikes, 2);
    EXPECT_EQ(flow.Game().StoredInt("UNLOCKEDBIKES"), 2);

    ASSERT_TRUE(flow.Active("ConfirmPanel"));
    const auto& picture = *flow.Element("Bike")->GetComponent<engine::Image>();
    EXPECT_EQ(picture.GetSprite(), bought.BikeBody);
    EXPECT_EQ(BodyOf(bike), bought.BikeBody.get());
    EXPECT_EQ(WheelOf(bike, "F_Wheel"), bought.BikeWheel.get());
    EXPECT_EQ(WheelOf(bike, "R_Wheel"), bought.BikeWheel.get());
    // The carousel's entry has to change with the purchase as well: the check mark appears and the
    // lock goes without the shop being opened again.
    const Item& view = *flow.Element("Bike2")->GetComponent<Item>();
    EXPECT_TRUE(view.Check->ActiveSelf());
    EXPECT_FALSE(view.Lock->ActiveSelf());
    EXPECT_TRUE(flow.Active("BuyBikeBtn")) << "other bikes are still locked";

    flow.Game().Tap("ConfirmClose");
    EXPECT_FALSE(flow.Active("ConfirmPanel"));
    flow.Game().Tap("BuyBikeBtn");
    EXPECT_EQ(flow.Game().StoredInt("GEMS"), 0) << "the centred bike is owned: nothing happens";
}

TEST_F(ShopFlowTest, TooFewGemsShowBothPromptsAndResaveTheStatistics) {
    // A prompt of its own for TextPrompt::Instance shows the first message apart from the
    // second, which goes through the shop's reference.
    SceneObject& first = TextPrompt::CreateText(flow.Game().Engine().GetWorld()).Object();
    // Text finds elements by name, so the extra prompt needs a name of its own to be read apart
    // from the shop's "TextPrompt".
    first.SetName("FirstPrompt");
    first.AddComponent<TextPrompt>();
    // One gem short of the price, the nearest balance that must still be refused.
    flow.SetGems(249);
    flow.EnterShop();
    // Both carousels are put on locked items before any tap, so each buy button has something to
    // refuse.
    flow.Centre("ThemeScroll", 3);
    flow.Centre("BikeScroll", 1);

    struct Case {
        const char* button;
        const char* first;
    };
    // The two first messages differ in their last character: the bike's ends in a full-width
    // exclamation mark, the theme's in an ASCII one. The shop's own prompt uses the full-width
    // form for both.
    for (const Case c : {Case{"BuyBikeBtn", "金币不足！"}, Case{"BuyThemeBtn", "金币不足!"}}) {
        // Changes the counter in memory alone, so finding 41 in the store shows that a save took
        // place.
        StatsManager::totalFlips = 41;  // not stored yet
        flow.Game().Tap(c.button);
        EXPECT_EQ(flow.Game().Text("FirstPrompt"), c.first) << c.button;
        EXPECT_EQ(flow.Game().Text("TextPrompt"), "金币不足！") << c.button;
        EXPECT_EQ(flow.Game().StoredInt("TFLIPS"), 41) << "the statistics are saved anyway";
        EXPECT_EQ(flow.Game().StoredInt("GEMS"), 249);
        EXPECT_EQ(flow.Game().Text("T_Gems_Shop"), "249");
        EXPECT_FALSE(flow.Active("ConfirmPanel"));
    }
    EXPECT_FALSE(Zorvane::Utils::IsBuyedItem(1));
    EXPECT_FALSE(Zorvane::Utils::IsBuyTheme(3));
    // The prompt at the buy button rises from the button's place on the canvas.
    const engine::Vec2 button = (flow.CentreOf("BuyThemeBtn") - flow.CentreOf("Canvas")) /
                                flow.Element("Canvas")->GetTransform().LossyScale().x;
    const auto* prompt = flow.Element("TextPrompt")->GetComponent<engine::RectNode>();
    EXPECT_NEAR(prompt->AnchoredPosition().x, button.x, 1e-3f);
    // The prompt may already have risen by the time it is read, so its height is checked as a
    // lower bound while x must match.
    EXPECT_GE(prompt->AnchoredPosition().y, button.y);
}

TEST_F(ShopFlowTest, TheBuyButtonHidesWhenNothingOfItsKindIsLeft) {
    // Theme 0 needs no record, so marking 1 to 6 leaves theme 7 as the last one for sale.
    for (int theme = 1; theme <= 6; ++theme) {
        Zorvane::Utils::SetBuyedTheme(theme);
    }
    flow.SetGems(300);
    flow.EnterShop();
    ASSERT_TRUE(flow.Active("BuyThemeBtn"));
    flow.Centre("ThemeScroll", 7);
    flow.Game().Tap("BuyThemeBtn");
    // 300 less the price of 250. The balance left is below the price, but the button must hide
    // because no theme remains, not for lack of gems.
    EXPECT_EQ(flow.Game().StoredInt("GEMS"), 50);
    EXPECT_FALSE(flow.Active("BuyThemeBtn"));
    flow.Game().Tap("ConfirmClose");
    flow.LeaveShop();
    // The first check saw the button hide on the purchase; coming back in checks that opening the
    // shop reaches the same result from the stored records.
    flow.EnterShop();
    EXPECT_FALSE(flow.Active("BuyThemeBtn")) << "still nothing to buy";
    EXPECT_TRUE(flow.Active("BuyBikeBtn"));

    // With no bike locked either, the menu's shop button loses its marks.
    flow.LeaveShop();
    // These records are written while the shop is closed, so it is the next opening that must
    // notice them and update both the buy button and the marks.
    for (int b = 1; b <= 7; ++b) {
        Zorvane::Utils::SetBuyedItem(b);
    }
    flow.EnterShop();
    EXPECT_FALSE(flow.Active("BuyBikeBtn"));
    SceneObject& shopButton = *GameController::Instance->ShopBtn;
    // ActiveSelf reads the mark's own switch, so the answer does not depend on whether the menu
    // around it is showing.
    EXPECT_FALSE(shopButton.GetTransform().FindChild("Light")->Object().ActiveSelf());
    EXPECT_FALSE(shopButton.GetTransform().FindChild("point")->Object().ActiveSelf());
}

// Two values are kept apart here: the selected bike, which must be owned, and BikeIndex, the one
// in the centre. After bike 4 is centred they are 3 and 4, and leaving and re-entering the shop
// must keep both.
TEST_F(ShopFlowTest, TheSelectionIsKeptAcrossShopVisitsAndStarts) {
    Zorvane::Utils::SetBuyedItem(3);
    Zorvane::Utils::SetBuyedTheme(2);
    flow.EnterShop();
    flow.Centre("BikeScroll", 3);
    flow.Centre("ThemeScroll", 2);
    EXPECT_EQ(Zorvane::Utils::GetCurrItem(), 3) << "an owned bike is selected in the centre";
    EXPECT_EQ(Zorvane::Utils::GetCurrTheme(), 2);
    flow.Centre("BikeScroll", 4);
    EXPECT_EQ(Zorvane::Utils::GetCurrItem(), 3) << "a locked bike is only a candidate";

    flow.LeaveShop();
    flow.EnterShop();
    EXPECT_EQ(Zorvane::Utils::GetCurrItem(), 3);
    EXPECT_EQ(Zorvane::Utils::GetSelectedItemIndex(), 3);
    EXPECT_EQ(Zorvane::Utils::GetCurrTheme(), 2);
    // The world's bike wears the selected bike 3 even though the locked bike 4 is in the centre.
    EXPECT_EQ(BodyOf(bike), flow.Shop().BikesSprite.at(3).BikeBody.get());
    EXPECT_EQ(flow.Shop().BikeIndex, 4) << "the candidate stays across visits";
    EXPECT_TRUE(flow.Element("Bike3")->GetComponent<Item>()->Check->ActiveSelf());
    EXPECT_FALSE(flow.Element("Bike0")->GetComponent<Item>()->Check->ActiveSelf());
}

// Uses no fixture, because each case needs an empty directory and two games one after the other:
// the first writes the selection, the second starts from it. The shop screen is never opened, so
// the bike and road must get their looks from the start alone.
TEST(ShopSelectionTest, AStartShowsTheStoredSelectionOrFallsBackToZero) {
    struct Case {
        const char* what;
        bool storeUnreadable;
        int bike;
        int theme;
        int expectedBike;
        int expectedTheme;
    };
    // Bike 3 and theme 2 are owned (theme 2 only by the theme page's record).
    for (const Case c :
         {Case{"owned", false, 3, 2, 3, 2}, Case{"not owned", false, 5, 4, 0, 0},
          Case{"out of range", false, 99, -1, 0, 0}, Case{"unreadable", true, 0, 0, 0, 0}}) {
        test::TempDir dir;
        {
            // The inner block closes this game before the second one opens the same directory.
            test::GameFlow first(test::GameFlow::Options{dir.Path()});
            Zorvane::Utils::SetBuyedItem(3);
            first.Engine().GetPrefs().SetInt("THEMEPURCHASED2", 1);
            // Indices that are not owned or do not exist are passed in on purpose; with 99 and -1,
            // the next start has to fall back to bike 0 and theme 0.
            Zorvane::Utils::SetCurrItem(c.bike);
            Zorvane::Utils::SetCurrTheme(c.theme);
            if (c.storeUnreadable) {
                // Written past the protected layer and after the setters above, so that this text
                // is what remains under the two keys.
                first.Engine().GetPrefs().SetString("curr_item", "not a protected value");
                first.Engine().GetPrefs().SetString("curr_theme", "!!");
            }
        }
        test::GameFlow game(test::GameFlow::Options{dir.Path(), true, 1, true});
        game.Tap("ButtonPlay");
        ASSERT_TRUE(game.RunUntil([] { return GameController::Instance != nullptr; }, 10));
        game.Frames(1);
        const ShopManager& shop = *ShopManager::Instance;
        const SceneObject& worldBike = *GameController::Instance->Player;
        EXPECT_EQ(BodyOf(worldBike), shop.BikesSprite.at(c.expectedBike).BikeBody.get()) << c.what;
        EXPECT_EQ(WheelOf(worldBike, "F_Wheel"),
                  shop.BikesSprite.at(c.expectedBike).BikeWheel.get())
            << c.what;
        const std::vector<engine::Renderer*> road = RoadRenderers(game.Engine().GetWorld());
        // Without this check an empty list would let the loop below pass with no piece examined.
        ASSERT_FALSE(road.empty());
        for (engine::Renderer* piece : road) {
            EXPECT_EQ(piece->GetColor(), shop.ThemesColor.at(c.expectedTheme)) << c.what;
        }
        // The selection read back must agree with what is shown, so a bad index may not linger
        // behind a bike that already looks right.
        EXPECT_EQ(Zorvane::Utils::GetCurrItem(), c.expectedBike) << c.what;
        EXPECT_EQ(Zorvane::Utils::GetCurrTheme(), c.expectedTheme) << c.what;
    }
}

// Ownership can be recorded in two places, by the carousel and by the pages. The test starts with
// items known to just one of them and expects the carousels, the buy buttons and the pages to
// agree.
TEST_F(ShopFlowTest, AnItemBoughtAnywhereIsOwnedEverywhereAndNeverChargedFor) {
    // Records as earlier versions left them: bike 2 bought on the carousel, bike 5 and theme 3
    // on the pages, theme 6 on the carousel.
    Zorvane::Utils::SetBuyedItem(2);
    Zorvane::Utils::SetBuyedTheme(6);
    flow.Game().Engine().GetPrefs().SetInt("BIKEPURCHASED5", 1);
    flow.Game().Engine().GetPrefs().SetInt("THEMEPURCHASED3", 1);
    // Enough for four purchases, so a balance that stays at 1000 means nothing was charged, not
    // that the gems ran short.
    flow.SetGems(1000);
    flow.EnterShop();
    for (const char* item : {"Bike2", "Bike5", "Theme3", "Theme6"}) {
        EXPECT_FALSE(flow.Element(item)->GetComponent<Item>()->Lock->ActiveSelf()) << item;
    }
    // Bike 4 is in neither record, which shows that the locks are not simply all off.
    EXPECT_TRUE(flow.Element("Bike4")->GetComponent<Item>()->Lock->ActiveSelf());

    struct Case {
        const char* carousel;
        int index;
        const char* button;
    };
    for (const Case c :
         {Case{"BikeScroll", 5, "BuyBikeBtn"}, Case{"BikeScroll", 2, "BuyBikeBtn"},
          Case{"ThemeScroll", 3, "BuyThemeBtn"}, Case{"ThemeScroll", 6, "BuyThemeBtn"}}) {
        // The button speaks for the centred item, so each item is centred and settled before its
        // label is read.
        flow.Centre(c.carousel, c.index);
        EXPECT_EQ(flow.Game().Text(std::string(c.button) + "Label"), "已拥有") << c.index;
        EXPECT_FALSE(flow.Active(std::string(c.button) + "Gem"));
        flow.Game().Tap(c.button);
        EXPECT_EQ(flow.Game().StoredInt("GEMS"), 1000) << c.carousel << " " << c.index;
        EXPECT_FALSE(flow.Active("ConfirmPanel"));
    }
    // A locked item in the centre shows the price again; bought, it is owned in both records.
    flow.Centre("BikeScroll", 4);
    EXPECT_EQ(flow.Game().Text("BuyBikeBtnLabel"), "购买车辆  250");
    EXPECT_TRUE(flow.Active("BuyBikeBtnGem"));
    flow.Game().Tap("BuyBikeBtn");
    // 1000 less 250: the one real purchase of this test, and the first change to the balance.
    EXPECT_EQ(flow.Game().StoredInt("GEMS"), 750);
    EXPECT_TRUE(Zorvane::Utils::IsBuyedItem(4));
    EXPECT_EQ(flow.Game().StoredInt("BIKEPURCHASED4"), 1);
    EXPECT_EQ(flow.Game().Text("BuyBikeBtnLabel"), "已拥有");
    flow.Game().Tap("ConfirmClose");

    // The pages show the same: every owned bike and theme unlocked, whichever record says so.
    flow.OpenPage("ButtonBikePage");
    // Bike 2 comes from the carousel's record, bike 5 from the page's, and bike 4 was bought a
    // moment ago and is in both.
    for (int i : {2, 4, 5}) {
        const std::string entry = "PageBike" + std::to_string(i);
        EXPECT_FALSE(flow.Element(entry)->GetComponent<PageEntry>()->Islock()) << entry;
    }
    EXPECT_TRUE(flow.Element("PageBike1")->GetComponent<PageEntry>()->Islock());
    // The theme page is opened from the shop's main part, so the bike page has to be left first.
    flow.Game().Tap("BikePageBack");
    flow.OpenPage("ButtonThemePage");
    for (int i : {3, 6}) {
        const std::string entry = "PageTheme" + std::to_string(i);
        EXPECT_FALSE(flow.Element(entry)->GetComponent<PageEntry>()->Islock()) << entry;
    }
}

// Covers two moments: the pieces on the road when the theme is bought, and those the road adds
// later during a race, which must take the same colour.
TEST_F(ShopFlowTest, ABoughtThemeRecoloursTheRoadPiecesPresentAndLaterOnes) {
    engine::World& world = flow.Game().Engine().GetWorld();
    flow.SetGems(250);
    flow.EnterShop();
    // The world's look-ups by the shop's tags find the bike and the road, never the items.
    EXPECT_EQ(world.FindAllWithTag("Player"), std::vector<SceneObject*>{&bike});
    for (SceneObject* road : world.FindAllWithTag("Road")) {
        EXPECT_FALSE(road->IsUiElement()) << road->Name();
    }
    flow.Centre("ThemeScroll", 2);
    flow.Game().Tap("BuyThemeBtn");
    // Kept as a copy, so the expected colour stays the same for the checks made after the shop has
    // been left.
    const engine::Color colour = flow.Shop().ThemesColor.at(2);
    ASSERT_FALSE(RoadRenderers(world).empty());
    for (engine::Renderer* piece : RoadRenderers(world)) {
        EXPECT_EQ(piece->GetColor(), colour) << piece->Object().Name();
    }

    flow.Game().Tap("ConfirmClose");
    flow.LeaveShop();
    flow.Game().Tap("ButtonRide");
    // A snapshot taken before the bike is driven off. Its pointers are compared by address and not
    // followed, so it does not matter if old pieces go during the ride.
    const std::vector<engine::Renderer*> before = RoadRenderers(world);
    auto newPiece = [&] {
        for (engine::Renderer* piece : RoadRenderers(world)) {
            if (std::find(before.begin(), before.end(), piece) == before.end()) {
                return true;
            }
        }
        return false;
    };
    // The press is held through the wait so that the bike keeps moving forward until the road
    // needs a new piece.
    flow.Game().Press();
    ASSERT_TRUE(flow.Game().RunUntil(newPiece, 900)) << "no new road chunk came";
    // The wait stops in the frame where a new piece is first seen; one more frame passes before
    // its colour is read.
    flow.Game().Frames(1);
    for (engine::Renderer* piece : RoadRenderers(world)) {
        EXPECT_EQ(piece->GetColor(), colour) << piece->Object().Name();
    }
}

}  // namespace
