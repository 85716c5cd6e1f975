/*
 * Checks how the player's progress lies in the preference store and what the readers answer when
 * nothing is stored. Two sets of accessors share one store: PlayerPrefsManager, a component,
 * writes plain integers, and the static functions of Zorvane::Utils go through ProtectedPrefs,
 * whose stored text differs from the plain value. ProtectedPrefs has to be bound to the test
 * engine's store before Utils is called, which the fixture does. Tests tend to write by one path
 * and read by another, so that key names and stored form are fixed along with the values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/prefs/preference_store.h"
#include "engine/scene/world.h"
#include "framework/protected_prefs.h"
#include "progress/player_prefs_manager.h"
#include "progress/zorvane_utils.h"
#include "tests/support/test_engine.h"

namespace {

using engine::PreferenceStore;
using framework::ProtectedPrefs;
using Zorvane::Utils;

// Member order matters: the log capture, the binding and the component are all built from the
// engine, so it comes first and is destroyed last. The capture starts before the component is
// added, so a line logged while adding it would count in the tests that expect a silent log.
class ProgressStoreTest : public ::testing::Test {
protected:
    PreferenceStore& Store() { return engine_->GetPrefs(); }
    // Gives the raw text as it lies in the store, before any decoding. A missing key gives a
    // marker text, so the result can be compared without a check for absence.
    std::string Stored(std::string_view key) {
        std::optional<PreferenceStore::Entry> entry = Store().Find(key);
        return entry ? entry->rawValue : "<absent>";
    }

    test::TestEngine engine_;
    test::LogCapture log_{engine_->GetLog()};
    ProtectedPrefs::Binding binding_ = ProtectedPrefs::Bind(Store(), engine_->GetLog());
    PlayerPrefsManager& ppm_ =
        engine_.World().CreateObject("GameController").AddComponent<PlayerPrefsManager>();
};

// Save and load are member functions, so they are called through std::invoke with the fixture's
// component.
struct Counter {
    void (PlayerPrefsManager::*save)(int);
    int (PlayerPrefsManager::*load)();
    const char* key;
    int whenAbsent;
};

// An empty store gives 1 for the unlocked counts, as the first bike and theme come with the game,
// 1000 for both gem counters and 0 for the rest.
const Counter kCounters[] = {
    {&PlayerPrefsManager::SaveUnlockedBikes, &PlayerPrefsManager::LoadUnlockedBikes,
     "UNLOCKEDBIKES", 1},
    {&PlayerPrefsManager::SaveUnlockedThemes, &PlayerPrefsManager::LoadUnlockedThemes,
     "UNLOCKEDTHEMES", 1},
    {&PlayerPrefsManager::SaveRacesPlayed, &PlayerPrefsManager::LoadRacesPlayed, "RACES", 0},
    {&PlayerPrefsManager::SaveTotalScore, &PlayerPrefsManager::LoadTotalScore, "TSCORE", 0},
    {&PlayerPrefsManager::SaveAverageScore, &PlayerPrefsManager::LoadAverageScore, "ASCORE", 0},
    {&PlayerPrefsManager::SaveTotalGems, &PlayerPrefsManager::LoadTotalGems, "TGEMS", 1000},
    {&PlayerPrefsManager::SaveTotalFlips, &PlayerPrefsManager::LoadTotalFlips, "TFLIPS", 0},
    {&PlayerPrefsManager::SaveBestScore, &PlayerPrefsManager::LoadBestScore, "BESTSCORE", 0},
    {&PlayerPrefsManager::SaveGems, &PlayerPrefsManager::LoadGems, "GEMS", 1000},
};

TEST_F(ProgressStoreTest, CountersArePlainIntegersUnderTheirKeys) {
    for (const Counter& c : kCounters) {
        SCOPED_TRACE(c.key);
        // The default has to be read before the first save, while the key is still absent.
        EXPECT_EQ(std::invoke(c.load, ppm_), c.whenAbsent);
        // A negative number shows that the manager stores what it is given, without clamping, and
        // that the sign survives in the raw text.
        std::invoke(c.save, ppm_, -37);
        EXPECT_EQ(std::invoke(c.load, ppm_), -37);
        std::optional<PreferenceStore::Entry> entry = Store().Find(c.key);
        // The entry is dereferenced below, so a missing key has to end the test here.
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->kind, PreferenceStore::Kind::Int);
        EXPECT_EQ(entry->rawValue, "-37");
    }
}

TEST_F(ProgressStoreTest, PurchasesOfTheBikeAndThemePagesUseIndexSuffixes) {
    // The index is appended to the key with nothing between: bike 3 lies under BIKEPURCHASED3.
    // Bike 2 has a key of its own and stays at 0.
    EXPECT_EQ(ppm_.LoadBikePurchased(3), 0);
    ppm_.SaveBikePurchased(3);
    EXPECT_EQ(Store().GetInt("BIKEPURCHASED3", 0), 1);
    EXPECT_EQ(ppm_.LoadBikePurchased(3), 1);
    EXPECT_EQ(ppm_.LoadBikePurchased(2), 0);

    // Theme 12 is bought and theme 1 asked for below because their keys share a beginning;
    // THEMEPURCHASED1 must not be taken for owned.
    ppm_.SaveThemePurchased(12);
    EXPECT_EQ(Store().GetInt("THEMEPURCHASED12", 0), 1);
    EXPECT_EQ(ppm_.LoadThemePurchased(12), 1);
    EXPECT_EQ(ppm_.LoadThemePurchased(1), 0);

    // Only the bike purchase reports itself, with the value read back.
    const auto lines = log_.Lines();
    // One bike save, one theme save and several loads came before, and just one line is expected.
    // The check also guards the access to the first line below.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, engine::LogKind::Info);
    EXPECT_EQ(lines[0].message, "Bike purchased Saved : 1");
    // For bike 2 the line still ends in 1, which shows that it reports the stored flag and not the
    // index.
    ppm_.SaveBikePurchased(2);
    EXPECT_EQ(Store().GetInt("BIKEPURCHASED2", 0), 1);
    EXPECT_EQ(log_.Lines().back().message, "Bike purchased Saved : 1");
}

TEST_F(ProgressStoreTest, AnEmptyStoreOwnsOnlyTheFirstBikeAndThemeAndWritesNothing) {
    EXPECT_EQ(ppm_.LoadGems(), 1000);
    EXPECT_EQ(ppm_.LoadBestScore(), 0);
    EXPECT_EQ(Store().GetInt("FIRSTLAUNCH", 0), 0);
    // Item 0 and theme 0 are owned by default, with no entry behind them; other indices need a
    // stored flag.
    EXPECT_TRUE(Utils::IsBuyedItem(0));
    EXPECT_TRUE(Utils::IsBuyTheme(0));
    for (int index : {1, 2, 7, 10}) {
        EXPECT_FALSE(Utils::IsBuyedItem(index)) << index;
        EXPECT_FALSE(Utils::IsBuyTheme(index)) << index;
    }
    EXPECT_EQ(Utils::GetCurrItem(), 0);
    EXPECT_EQ(Utils::GetCurrTheme(), 0);
    EXPECT_EQ(Utils::GetSelectedItemIndex(), 0);
    EXPECT_EQ(Utils::GetSelectThemeIndex(), 0);
    EXPECT_FALSE(Utils::IsRandomItem());
    EXPECT_FALSE(Utils::IsRandomTheme());
    EXPECT_EQ(Utils::GetItemCount(), 1);
    EXPECT_EQ(Utils::GetThemeCount(), 1);
    EXPECT_EQ(Utils::GetBestScore(), 0);
    // This has to follow the reads above: a default is only returned, and a getter that stored it
    // would leave an entry here.
    EXPECT_THAT(Store().Entries(), ::testing::IsEmpty()) << "a read wrote a default";
    EXPECT_THAT(log_.Lines(), ::testing::IsEmpty());
}

TEST_F(ProgressStoreTest, OwnershipIsProtectedUnderIndexedKeys) {
    // Item 10 is set and item 1 asked for, so an index cut to its first digit would show.
    Utils::SetBuyedItem(10);
    EXPECT_TRUE(Utils::IsBuyedItem(10));
    EXPECT_FALSE(Utils::IsBuyedItem(1));
    EXPECT_TRUE(ProtectedPrefs::GetBool("buy_item10", false));
    // A plain flag would be stored as "1"; the protected form must not be.
    EXPECT_NE(Stored("buy_item10"), "1");
    Utils::SetBuyedTheme(3);
    EXPECT_TRUE(Utils::IsBuyTheme(3));
    EXPECT_TRUE(ProtectedPrefs::GetBool("buy_theme3", false));

    // A stored false wins over the default ownership of item 0, so the default applies only while
    // the key is absent.
    ProtectedPrefs::SetBool("buy_item0", false);
    EXPECT_FALSE(Utils::IsBuyedItem(0));
    ProtectedPrefs::SetInt("buy_theme2", 2);  // only 1 means owned
    EXPECT_FALSE(Utils::IsBuyTheme(2));
}

TEST_F(ProgressStoreTest, SelectionsAndCountersAreProtectedUnderTheirKeys) {
    struct Slot {
        void (*set)(int);
        int (*get)();
        const char* key;
    };
    const Slot slots[] = {
        {Utils::SetCurrItem, Utils::GetCurrItem, "curr_item"},
        {Utils::SetSelectedItemIndex, Utils::GetSelectedItemIndex, "select_item"},
        {Utils::SetCurrTheme, Utils::GetCurrTheme, "curr_theme"},
        {Utils::SetSelectedThemeIndex, Utils::GetSelectThemeIndex, "select_theme"},
        {Utils::SetItemCount, Utils::GetItemCount, "item_count"},
        {Utils::SetThemeCount, Utils::GetThemeCount, "theme_count"},
    };
    // The value 6 is none of the defaults, which are 0 and 1, so a getter that missed the stored
    // entry would fail. Reading the key through ProtectedPrefs then proves the key's name.
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.key);
        s.set(6);
        EXPECT_EQ(s.get(), 6);
        EXPECT_EQ(ProtectedPrefs::GetInt(s.key, 0), 6);
    }
    Utils::SetIsRandomItem(true);
    EXPECT_TRUE(ProtectedPrefs::GetBool("is_random_item", false));
    EXPECT_TRUE(Utils::IsRandomItem());
    Utils::SetIsRandomTheme(true);
    EXPECT_TRUE(ProtectedPrefs::GetBool("is_random_theme", false));
    // Turning the flag off again shows that the setter stores its argument and does not just mark
    // the flag as set.
    Utils::SetIsRandomTheme(false);
    EXPECT_FALSE(Utils::IsRandomTheme());
}

TEST_F(ProgressStoreTest, BestScoreOnlyGrows) {
    Utils::SetBestScore(5);
    EXPECT_EQ(ProtectedPrefs::GetInt("best_score", 0), 5);
    // The raw text is kept for comparison: it has to stay the same after 5 and 4 and change only
    // with 6.
    const std::string five = Stored("best_score");
    Utils::SetBestScore(5);
    EXPECT_EQ(Stored("best_score"), five);
    Utils::SetBestScore(4);
    EXPECT_EQ(Stored("best_score"), five);
    Utils::SetBestScore(6);
    EXPECT_NE(Stored("best_score"), five);
    EXPECT_EQ(Utils::GetBestScore(), 6);
}

TEST_F(ProgressStoreTest, DeleteAllBringsBackEveryDefault) {
    // Again a value that is no counter's default, so a counter that outlived the deletion could
    // not pass for a fresh one.
    for (const Counter& c : kCounters) {
        std::invoke(c.save, ppm_, 55);
    }
    ppm_.SaveBikePurchased(1);
    ppm_.SaveThemePurchased(1);
    Store().SetInt("FIRSTLAUNCH", 1);
    Utils::SetBuyedItem(4);
    Utils::SetBuyedTheme(4);
    // Item 0 is taken away on purpose. After the deletion it must be owned again, which proves
    // that the stored false is gone as well.
    ProtectedPrefs::SetBool("buy_item0", false);
    Utils::SetCurrItem(4);
    Utils::SetCurrTheme(4);
    Utils::SetIsRandomItem(true);
    Utils::SetItemCount(8);
    Utils::SetBestScore(900);

    Store().DeleteAll();

    // The same component is asked again, not a new one, so a value it had kept in memory would
    // show up here.
    for (const Counter& c : kCounters) {
        EXPECT_EQ(std::invoke(c.load, ppm_), c.whenAbsent) << c.key;
    }
    EXPECT_EQ(ppm_.LoadBikePurchased(1), 0);
    EXPECT_EQ(ppm_.LoadThemePurchased(1), 0);
    EXPECT_EQ(Store().GetInt("FIRSTLAUNCH", 0), 0);
    EXPECT_TRUE(Utils::IsBuyedItem(0));
    EXPECT_FALSE(Utils::IsBuyedItem(4));
    EXPECT_FALSE(Utils::IsBuyTheme(4));
    EXPECT_EQ(Utils::GetCurrItem(), 0);
    EXPECT_EQ(Utils::GetCurrTheme(), 0);
    EXPECT_FALSE(Utils::IsRandomItem());
    EXPECT_EQ(Utils::GetItemCount(), 1);
    EXPECT_EQ(Utils::GetBestScore(), 0);
}

}  // namespace
