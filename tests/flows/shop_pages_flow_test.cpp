// The shop's bike and theme pages, and purchases on the carousels and pages together: every
// purchase is paid from the stored balance, so none undoes another.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/prefs/preference_store.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"
#include "game/game_controller.h"
#include "progress/player_prefs_manager.h"
#include "progress/zorvane_utils.h"
#include "shop/item_views.h"
#include "shop/page_entries.h"
#include "shop/shop_manager.h"
#include "shop/themes_shop_manager.h"
#include "tests/flows/shop_flow.h"
#include "tests/support/test_engine.h"

namespace {

using engine::SceneObject;
using test::ShopFlow;

// Entries are numbered 0 to 7, and the number is appended to names such as PageBike and
// BIKEPURCHASED. Loops over purchases start at 1, because entry 0 is unlocked from the start and
// is never drawn.
constexpr int kEntries = 8;

// Neither the lookup nor the component is checked for null, so the name must be that of an element
// which carries a PageEntry.
bool Locked(ShopFlow& flow, const std::string& entry) {
    return flow.Element(entry)->GetComponent<PageEntry>()->Islock();
}

/// Which bike entries are unlocked, as a string of 0 and 1 by entry.
std::string UnlockedBikes(ShopFlow& flow) {
    std::string unlocked;
    // Entries are appended in index order, so character i stands for entry i. Callers rely on
    // this: "10010000" means that 0 and 3 are unlocked, and find('1', 1) returns 3.
    for (int i = 0; i < kEntries; ++i) {
        unlocked += Locked(flow, "PageBike" + std::to_string(i)) ? '0' : '1';
    }
    return unlocked;
}

/// The shop's counter, its Coin, the controller's GEMS and the stored "GEMS" agree.
void ExpectBalance(ShopFlow& flow, int gems, const std::string& when) {
    // Four copies of the balance are held against one number, so a purchase that updates only some
    // of them shows up in the copy left behind. EXPECT lets a single call report each copy that
    // differs.
    EXPECT_EQ(flow.Game().StoredInt("GEMS"), gems) << when;
    EXPECT_EQ(GameController::GEMS, gems) << when;
    EXPECT_EQ(flow.Shop().Coin, gems) << when;
    EXPECT_EQ(flow.Game().Text("T_Gems_Shop"), std::to_string(gems)) << when;
}

class ShopPagesFlowTest : public ::testing::Test {
protected:
    // New for each test. A test that builds two ShopFlow objects on this path one after the other
    // gets a restart with the same stored data.
    test::TempDir dir_;
};

TEST_F(ShopPagesFlowTest, PurchasesOnTheCarouselsAndThePagesDoNotUndoEachOther) {
    enum class Page { Bikes, Themes };
    struct Case {
        Page page;
        bool carouselFirst;
        int gems;
    };
    // Each page is tried in both orders. 500 gems pay for two purchases at 250 each, while 250 pay
    // only for whichever comes first.
    for (const Case c : {Case{Page::Bikes, true, 500}, Case{Page::Themes, false, 500},
                         Case{Page::Bikes, false, 250}, Case{Page::Themes, true, 250}}) {
        // Made inside the loop so that gems and purchases of one case don't reach the next. It is
        // declared before the flow and so outlives it.
        test::TempDir dir;
        ShopFlow flow(dir.Path());
        const std::string what = std::string(c.page == Page::Bikes ? "bike" : "theme") + " page, " +
                                 (c.carouselFirst ? "carousel first" : "page first") + ", from " +
                                 std::to_string(c.gems);
        flow.SetGems(c.gems);
        flow.EnterShop();
        // The carousel step below only taps the buy button, so the bike it is meant for has to be
        // centred beforehand.
        flow.Centre("BikeScroll", 1);
        auto carousel = [&] {
            flow.Game().Tap("BuyBikeBtn");
            // The second purchase of a 250 gem case is refused, so the step doesn't count on the
            // panel. If it is open it must be closed, since the page step may follow.
            if (flow.Active("ConfirmClose")) {
                flow.Game().Tap("ConfirmClose");
            }
        };
        auto page = [&] {
            const bool bikes = c.page == Page::Bikes;
            flow.OpenPage(bikes ? "ButtonBikePage" : "ButtonThemePage");
            flow.Game().Tap(bikes ? "BuyRandomBike" : "BuyRandomTheme");
            flow.Game().Frames(2);
            // Closed only if it came up, as a refused purchase gives no new entry to show. The way
            // back is then tapped in either case, so the carousel can be used next.
            if (flow.Game().Shown(bikes ? "NewBikePanel" : "NewThemePanel")) {
                flow.Game().Tap(bikes ? "NewBikeClose" : "NewThemeClose");
            }
            flow.Game().Tap(bikes ? "BikePageBack" : "ThemePageBack");
        };
        if (c.carouselFirst) {
            carousel();
        } else {
            page();
        }
        // The first purchase is affordable in all four cases: 500 becomes 250, and 250 becomes 0.
        ExpectBalance(flow, c.gems - 250, what + ", after the first purchase");
        if (c.carouselFirst) {
            page();
        } else {
            carousel();
        }
        // From 500 the second purchase leaves 0. From 250 it finds 0 and must leave it there, not
        // go to -250.
        ExpectBalance(flow, c.gems >= 500 ? c.gems - 500 : 0, what + ", after the second");

        // Every purchase is in both records, the carousels' and the pages'; with 250 gems the
        // second purchase is refused.
        int bikes = 0;
        // The count leaves out entry 0, which can be marked as bought without any purchase; the
        // bike page does so for theme 0.
        int themes = 0;
        for (int i = 1; i < kEntries; ++i) {
            const std::string n = std::to_string(i);
            const bool bike = Zorvane::Utils::IsBuyedItem(i);
            const bool theme = Zorvane::Utils::IsBuyTheme(i);
            EXPECT_EQ(flow.Game().StoredInt("BIKEPURCHASED" + n), bike ? 1 : 0) << what << " " << i;
            EXPECT_EQ(flow.Game().StoredInt("THEMEPURCHASED" + n), theme ? 1 : 0)
                << what << " " << i;
            bikes += bike ? 1 : 0;
            themes += theme ? 1 : 0;
        }
        // Only the theme page sells themes here, as the carousel step buys a bike. Page first from
        // 500 gives one theme; carousel first from 250 spends everything on the bike, so none.
        const bool themeBought = c.page == Page::Themes && (c.gems >= 500 || !c.carouselFirst);
        EXPECT_EQ(themes, themeBought ? 1 : 0) << what;
        // Each 250 gems must have become exactly one item: 500 / 250 = 2 and 250 / 250 = 1. A
        // purchase lost from the records, or one made without payment, breaks the sum.
        EXPECT_EQ(bikes + themes, c.gems / 250) << what;
    }
}

TEST_F(ShopPagesFlowTest, TheBikePageNeverDrawsEntryZeroAndStopsWhenAllAreBought) {
    ShopFlow flow(dir_.Path());
    // Enough for eight purchases though only seven entries are for sale. The 250 left over show
    // that the last attempt fails for want of a locked entry, not of gems.
    flow.SetGems(8 * 250);
    flow.EnterShop();
    flow.OpenPage("ButtonBikePage");
    EXPECT_EQ(UnlockedBikes(flow), "10000000");
    EXPECT_EQ(flow.Game().StoredInt("THEMEPURCHASED0"), 1) << "the page marks theme 0 bought";
    // The draw is random, so the order is unknown. Seven payments that end with all eight entries
    // unlocked prove that no entry was drawn twice.
    for (int purchase = 1; purchase <= 7; ++purchase) {
        flow.Game().Tap("BuyRandomBike");
        ASSERT_TRUE(flow.Game().Shown("NewBikePanel")) << "purchase " << purchase;
        flow.Game().Tap("NewBikeClose");
        EXPECT_EQ(flow.Game().StoredInt("GEMS"), 8 * 250 - 250 * purchase);
    }
    EXPECT_EQ(UnlockedBikes(flow), "11111111");
    for (int i = 1; i < kEntries; ++i) {
        EXPECT_EQ(flow.Game().StoredInt("BIKEPURCHASED" + std::to_string(i)), 1) << i;
    }
    // The fallback of -1 tells a key that was never written from one stored as 0.
    EXPECT_EQ(flow.Game().StoredInt("BIKEPURCHASED0", -1), -1) << "entry 0 is never drawn";
    // This counter includes the free entry 0, so it reaches 8 although only seven purchase keys
    // were written.
    EXPECT_EQ(flow.Game().StoredInt("UNLOCKEDBIKES"), 8);

    test::LogCapture log(flow.Game().Engine().GetLog());
    flow.Game().Tap("BuyRandomBike");
    EXPECT_TRUE(log.Contains("BikesShop: no entry from 1 up is locked, so nothing is bought"));
    EXPECT_FALSE(flow.Game().Shown("NewBikePanel"));
    ExpectBalance(flow, 250, "with nothing left to buy");
}

TEST_F(ShopPagesFlowTest, ABikeBoughtOnThePageShowsUnlockedAfterARestart) {
    // Declared outside the block so that the first session's result survives it. The block's end
    // destroys the first flow before the second opens the same directory.
    std::string unlocked;
    {
        ShopFlow flow(dir_.Path());
        flow.SetGems(250);
        flow.EnterShop();
        flow.OpenPage("ButtonBikePage");
        flow.Game().Tap("BuyRandomBike");
        unlocked = UnlockedBikes(flow);
        // Two are expected: the free entry 0 and the one just drawn. The search below needs this,
        // as it would otherwise find nothing.
        ASSERT_EQ(std::count(unlocked.begin(), unlocked.end(), '1'), 2) << unlocked;
        EXPECT_EQ(flow.Game().Text("BikeTip"), "车辆已更换");
        // The world bike wears the new bike's picture.
        const int drawn = static_cast<int>(unlocked.find('1', 1));
        const auto* picture =
            flow.Element("PageBikePic" + std::to_string(drawn))->GetComponent<engine::Image>();
        EXPECT_EQ(
            GameController::Instance->Player->GetComponent<engine::SpriteRenderer>()->GetSprite(),
            picture->GetSprite());
    }
    ShopFlow flow(dir_.Path());
    flow.EnterShop();
    flow.OpenPage("ButtonBikePage");
    EXPECT_EQ(UnlockedBikes(flow), unlocked);
    const SceneObject& picture =
        *flow.Element("PageBikePic" + std::to_string(unlocked.find('1', 1)));
    // White is the tint of an unlocked picture. The wheel is a child object with an Image of its
    // own, so its colour is checked separately.
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    EXPECT_EQ(picture.GetComponent<engine::Image>()->GetColor(), white) << "no longer a silhouette";
    EXPECT_EQ(picture.GetTransform()
                  .FindChild("F_Wheel")
                  ->Object()
                  .GetComponent<engine::Image>()
                  ->GetColor(),
              white);
}

TEST_F(ShopPagesFlowTest, AppliedThemesRecolourTheRoadOnceAndLockedOnesCannotBeApplied) {
    ShopFlow flow(dir_.Path());
    engine::World& world = flow.Game().Engine().GetWorld();
    // A road piece without a renderer (a bare collider) is passed over.
    world.CreateObject("BareRoad").SetTag("Road");
    flow.SetGems(250);
    flow.EnterShop();
    flow.OpenPage("ButtonThemePage");
    flow.Game().Tap("BuyRandomTheme");
    ASSERT_TRUE(flow.Game().Shown("NewThemePanel"));
    // The reference is used to the end of the test, so currIndex below is always the present
    // value, whereas bought keeps the index of the purchase.
    auto& page = *flow.Element("ThemesShop")->GetComponent<ThemesShopManager>();
    const int bought = page.currIndex;
    ASSERT_GE(bought, 1);
    EXPECT_EQ(flow.Game().StoredInt("THEMEPURCHASED" + std::to_string(bought)), 1);
    // A copy, not a reference: ROADSCOLOR is static and changes with the applied theme, and the
    // later check on the locked theme needs the colour from this moment.
    const engine::Color colour = ThemesShopManager::ROADSCOLOR;
    EXPECT_EQ(colour, flow.Shop().ThemesColor.at(static_cast<std::size_t>(bought)));
    for (SceneObject* road : world.FindAllWithTag("Road")) {
        // The bare road created above has no renderer, so the result must be tested before use.
        if (auto* renderer = road->GetComponent<engine::Renderer>()) {
            EXPECT_EQ(renderer->GetColor(), colour) << road->Name();
        }
    }
    flow.Game().Tap("NewThemeClose");
    // The purchase's own notice has to be gone first. Only then does an inactive ThemeTip in the
    // next steps mean that no new theme was applied.
    flow.Game().Frames(100);
    EXPECT_FALSE(flow.Active("ThemeTip")) << "the notice has flown";

    // Centring the applied theme again (by dragging or by its button) does nothing.
    flow.Centre("ThemeCarousel", bought);
    flow.Game().Tap("PageTheme" + std::to_string(bought));
    EXPECT_FALSE(flow.Active("ThemeTip"));
    // A locked theme's button is covered by its lock.
    const int locked = bought == 1 ? 2 : 1;
    flow.Centre("ThemeCarousel", locked);
    ASSERT_TRUE(Locked(flow, "PageTheme" + std::to_string(locked)));
    flow.Game().Tap("PageTheme" + std::to_string(locked));
    EXPECT_EQ(ThemesShopManager::ROADSCOLOR, colour);
    EXPECT_FALSE(flow.Active("ThemeTip"));

    // Theme 0 is free: centring it applies it, with the notice.
    flow.Centre("ThemeCarousel", 0);
    EXPECT_EQ(page.currIndex, 0);
    EXPECT_EQ(ThemesShopManager::ROADSCOLOR, flow.Shop().ThemesColor.at(0));
    EXPECT_EQ(flow.Game().Text("ThemeTip"), "跑道主题已更换");
}

TEST_F(ShopPagesFlowTest, ABuyRightAfterAPageOpensNeverChargesForAnOwnedEntry) {
    struct Case {
        const char* page;
        const char* buy;
        const char* close;
        const char* record;
    };
    for (const Case c :
         {Case{"ButtonBikePage", "BuyRandomBike", "NewBikeClose", "BIKEPURCHASED"},
          Case{"ButtonThemePage", "BuyRandomTheme", "NewThemeClose", "THEMEPURCHASED"}}) {
        // The buy is tapped from 0 to 6 frames after the page opens, so that it also falls in the
        // first frames of the page. The result must not depend on the wait.
        for (int wait = 0; wait <= 6; ++wait) {
            test::TempDir dir;
            ShopFlow flow(dir.Path());
            // Entries 1 to 6 bought earlier on the page: only 7 is left.
            for (int i = 1; i <= 6; ++i) {
                // Written straight to the store before the shop is entered, so the entries count
                // as owned without any gems being spent.
                flow.Game().Engine().GetPrefs().SetInt(c.record + std::to_string(i), 1);
            }
            flow.SetGems(500);
            flow.EnterShop();
            // A bare tap instead of OpenPage leaves the number of frames before the purchase to
            // the loop.
            flow.Game().Tap(c.page);
            flow.Game().Frames(wait);
            flow.Game().Tap(c.buy);
            const std::string what = std::string(c.buy) + " " + std::to_string(wait) + " frames in";
            EXPECT_EQ(flow.Game().StoredInt("GEMS"), 250) << what;
            // The balance alone isn't enough: paying for an owned entry would also leave 250. Only
            // the record of entry 7 shows that the right one was bought.
            EXPECT_EQ(flow.Game().StoredInt(c.record + std::string("7")), 1) << what;
            flow.Game().Tap(c.close);
            flow.Game().Tap(c.buy);
            // One more purchase could still be paid for, so an unchanged 250 means that the
            // missing locked entry stopped it.
            EXPECT_EQ(flow.Game().StoredInt("GEMS"), 250) << what << ": nothing is left to buy";
        }
    }
}

TEST_F(ShopPagesFlowTest, AThemeAppliedOnThePageStaysSelectedOnTheNextShopVisit) {
    ShopFlow flow(dir_.Path());
    // Marks theme 3 as owned without a purchase, so the test can apply a known theme instead of a
    // randomly drawn one.
    Zorvane::Utils::SetBuyedTheme(3);
    flow.EnterShop();
    flow.OpenPage("ButtonThemePage");
    EXPECT_FALSE(Locked(flow, "PageTheme3")) << "bought on the carousel, owned on the page";
    flow.Centre("ThemeCarousel", 3);
    EXPECT_EQ(Zorvane::Utils::GetCurrTheme(), 3) << "applied by centring it";
    flow.Game().Tap("ThemePageBack");
    // Leaves and enters within the same flow, so this covers a second visit in one session rather
    // than a restart.
    flow.LeaveShop();
    flow.EnterShop();
    EXPECT_EQ(Zorvane::Utils::GetCurrTheme(), 3);
    // The selection is checked on the shop's own Theme3 item, not on the page where it was made,
    // and then on the roads, so all three must agree.
    EXPECT_TRUE(flow.Element("Theme3")->GetComponent<Item>()->Check->ActiveSelf());
    const engine::Color colour = flow.Shop().ThemesColor.at(3);
    for (SceneObject* road : flow.Game().Engine().GetWorld().FindAllWithTag("Road")) {
        if (auto* renderer = road->GetComponent<engine::Renderer>()) {
            EXPECT_EQ(renderer->GetColor(), colour) << road->Name();
        }
    }
}

}  // namespace
