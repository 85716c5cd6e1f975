/*
 * Runs races and purchases through the statistics component and checks the counters it stores as
 * well as the texts and bars it shows. Loading brings the stored counters into static fields of
 * StatsManager, the Count functions change them in memory, and SaveStats writes them through the
 * PlayerPrefsManager and refreshes the screen. Static fields outlive a test's world, so counting
 * has to follow a load, by a first frame or by a direct call. The shares shown also need a shop,
 * whose lists give the totals to divide by.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "progress/player_prefs_manager.h"
#include "progress/stats_manager.h"
#include "shop/shop_manager.h"
#include "tests/support/test_engine.h"

namespace test {
namespace {

class StatsManagerTest : public ::testing::Test {
protected:
    // The game state is static and is reset first; the balance is set after that so the reset
    // can't undo it. Its 1000 equals what an empty store gives for gems, so memory and store start
    // out agreeing. The references are wired by hand before the first frame, and the shop is left
    // out on purpose.
    StatsManagerTest() {
        GameController::ResetGameState();
        GameController::GEMS = 1000;
        engine::SceneObject& game = host.World().CreateObject("Game");
        prefs = &game.AddComponent<PlayerPrefsManager>();
        stats = &game.AddComponent<StatsManager>();
        stats->PPM = prefs;
        engine::SceneObject& screen = host.World().CreateObject("Stats");
        // The loop runs over the addresses of the component's pointers, so each one gets a text
        // object of its own.
        for (engine::Text** text :
             {&stats->T_unlockedBikes, &stats->T_unlockedThemes, &stats->T_racesPlayed,
              &stats->T_averageScore, &stats->T_totalGems}) {
            *text = &host.World()
                         .CreateObject("T", &screen.GetTransform())
                         .AddComponent<engine::Text>();
        }
        stats->BikeFill = &host.World()
                               .CreateObject("Fill", &screen.GetTransform())
                               .AddComponent<engine::Image>();
        stats->ThemeFill = &host.World()
                                .CreateObject("Fill", &screen.GetTransform())
                                .AddComponent<engine::Image>();
    }

    /// A shop of eight bikes and eight themes.
    void OpenShop() {
        auto& shop = host.World().CreateObject("Shop").AddComponent<ShopManager>();
        // Only the lengths of the lists matter here: with eight entries one item is worth 1/8, or
        // 12.5%.
        shop.BikesSprite.resize(8);
        shop.ThemesColor.resize(8);
        stats->Shop = &shop;
    }

    TestEngine host;
    PlayerPrefsManager* prefs = nullptr;
    StatsManager* stats = nullptr;
};

TEST_F(StatsManagerTest, ARaceIsStoredAndTheGemsStatisticFollowsTheBalance) {
    // The capture has to exist before the first frame, because the complaint about the shop comes
    // during the load.
    LogCapture log(host->GetLog());
    host.Frames(1);
    // Without a shop the shares cannot be worked out: said once per load, nothing divides by 0.
    EXPECT_TRUE(log.Contains("there is no shop"));
    EXPECT_EQ(stats->T_unlockedBikes->GetText(), "0.0%");
    EXPECT_EQ(stats->BikeFill->FillAmount(), 0.0f);
    EXPECT_EQ(StatsManager::totalGems, 1000);

    StatsManager::CountRace(30, 2, 1);
    stats->SaveStats();
    EXPECT_EQ(prefs->LoadRacesPlayed(), 1);
    EXPECT_EQ(prefs->LoadTotalScore(), 30);
    EXPECT_EQ(prefs->LoadAverageScore(), 30);
    EXPECT_EQ(prefs->LoadTotalFlips(), 1);
    // The 2 gems of the race go into the stored total, 1000 + 2, while the static field ends up
    // equal to the balance, which the race did not raise.
    EXPECT_EQ(prefs->LoadTotalGems(), 1002);
    EXPECT_EQ(StatsManager::totalGems, prefs->LoadGems());
    EXPECT_EQ(stats->T_racesPlayed->GetText(), "1");
    EXPECT_EQ(stats->T_averageScore->GetText(), "30");
    EXPECT_EQ(stats->T_totalGems->GetText(), "1000");  // the in-memory balance
}

// A race of score 30, 2 gems and 1 flip over stored counters at their limits or below 0: the sums
// stop at the limit, a negative count (which once divided the average by 0) counts from 0.
TEST_F(StatsManagerTest, CountersStopAtTheirLimitsAndNegativeCountsAreRefused) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Stored {
        const char* key;
        int value;
    };
    struct Case {
        std::vector<Stored> stored;
        int races, totalScore, average, flips;
        const char* refused;  // the key named in an error line, or nothing
    };
    // In the third row one more race just reaches the limit, while kMax - 10 + 30 would pass it by
    // 20 and stops there; the average is then kMax / kMax = 1. In the fifth row the stored average
    // of -7 has no effect, since the average is worked out anew as 30 / 1.
    const Case cases[] = {
        {{{"RACES", -1}}, 1, 30, 30, 1, "RACES"},
        {{{"RACES", kMax}, {"TSCORE", kMax}}, kMax, kMax, 1, 1, nullptr},
        {{{"RACES", kMax - 1}, {"TSCORE", kMax - 10}}, kMax, kMax, 1, 1, nullptr},
        {{{"TSCORE", -5}, {"TFLIPS", kMax}}, 1, 30, 30, kMax, "TSCORE"},
        {{{"TFLIPS", -1}, {"ASCORE", -7}}, 1, 30, 30, 1, "TFLIPS"},
        {{{"RACES", std::numeric_limits<int>::min()}}, 1, 30, 30, 1, "RACES"},
    };
    auto& store = host->GetPrefs();
    for (const Case& c : cases) {
        // Each case starts from an empty store, so a counter it doesn't list begins at its
        // default.
        store.DeleteAll();
        for (const Stored& s : c.stored) {
            store.SetInt(s.key, s.value);
        }
        // A new capture for each case keeps an error line of an earlier case from satisfying this
        // one.
        LogCapture log(host->GetLog());
        // The explicit load replaces the static counters left by the case before.
        stats->LoadStatsValues();
        StatsManager::CountRace(30, 2, 1);
        stats->SaveStats();
        const std::string what =
            c.stored.front().key + std::string(" ") + std::to_string(c.stored.front().value);
        EXPECT_EQ(prefs->LoadRacesPlayed(), c.races) << what;
        EXPECT_EQ(prefs->LoadTotalScore(), c.totalScore) << what;
        EXPECT_EQ(prefs->LoadAverageScore(), c.average) << what;
        EXPECT_EQ(prefs->LoadTotalFlips(), c.flips) << what;
        // Cases at the upper limit name no key, and for them the log is not checked.
        if (c.refused) {
            EXPECT_TRUE(log.Contains(std::string("the stored \"") + c.refused + "\" is ")) << what;
        }
    }

    store.DeleteAll();
    store.SetInt("UNLOCKEDBIKES", kMax);
    store.SetInt("UNLOCKEDTHEMES", kMax);
    // The balance is put at its limit rather than the gem total, because the total takes its start
    // from the balance on loading. Five more gems must then leave it at kMax.
    store.SetInt("GEMS", kMax);
    stats->LoadStatsValues();
    StatsManager::CountUnlockedBike();
    StatsManager::CountUnlockedTheme();
    StatsManager::CountRace(0, 5, 0);
    stats->SaveStats();
    EXPECT_EQ(prefs->LoadUnlockedBikes(), kMax);
    EXPECT_EQ(prefs->LoadUnlockedThemes(), kMax);
    EXPECT_EQ(prefs->LoadTotalGems(), kMax);
}

TEST_F(StatsManagerTest, TheSharesCountOneThemeMoreThanIsUnlocked) {
    OpenShop();
    host.Frames(1);
    // One bike of eight is 12.5%. For themes one is added to the count: (1 + 1) / 8 = 25%. Both
    // fractions are exact in binary, so the bars can be compared for equality.
    EXPECT_EQ(stats->T_unlockedBikes->GetText(), "12.5%");
    EXPECT_EQ(stats->T_unlockedThemes->GetText(), "25.0%");
    EXPECT_EQ(stats->BikeFill->FillAmount(), 0.125f);
    EXPECT_EQ(stats->ThemeFill->FillAmount(), 0.25f);

    // With all eight themes unlocked the text shows (8 + 1) / 8 = 112.5%, while the bar stops at
    // full.
    StatsManager::unlockedThemes = 8;  // every theme bought
    stats->SaveStats();
    EXPECT_EQ(stats->T_unlockedThemes->GetText(), "112.5%");
    EXPECT_EQ(stats->ThemeFill->FillAmount(), 1.0f);
}

TEST_F(StatsManagerTest, WithoutAStoreItSaysSoAndKeepsTheCounters) {
    stats->PPM = nullptr;
    LogCapture log(host->GetLog());
    host.Frames(1);
    // The counter is set after the frame so that nothing done at loading can overwrite it. The
    // save then has nowhere to write, and must report that and leave the value alone.
    StatsManager::racesPlayed = 3;
    stats->SaveStats();
    EXPECT_TRUE(log.Contains("no PlayerPrefsManager"));
    EXPECT_EQ(StatsManager::racesPlayed, 3);
}

}  // namespace
}  // namespace test
