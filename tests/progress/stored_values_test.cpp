/*
 * Checks single values kept in the preference store under a key and a default. StoredValue is an
 * object for one key that can tell a listener about changes; PlayerfsUtils offers static functions
 * with fixed keys for planes, backgrounds and coins. Except for doubles, which are stored as
 * readable text, these values take the protected form, so the fixture binds ProtectedPrefs to the
 * engine's store first. The tests compare raw entries with what ProtectedPrefs reads or writes
 * under the same key, and the best score is also reached through Zorvane::Utils.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "engine/prefs/preference_store.h"
#include "framework/protected_prefs.h"
#include "progress/playerfs_utils.h"
#include "progress/stored_value.h"
#include "progress/zorvane_utils.h"
#include "tests/support/test_engine.h"

namespace {

using engine::PreferenceStore;
using framework::ProtectedPrefs;
using Zorvane::PlayerfsUtils;

// The binding is built from the engine's store and log, so it has to be declared after the engine.
class StoredValuesTest : public ::testing::Test {
protected:
    PreferenceStore& Store() { return engine_->GetPrefs(); }
    std::optional<PreferenceStore::Entry> Entry(std::string_view key) { return Store().Find(key); }

    test::TestEngine engine_;
    ProtectedPrefs::Binding binding_ = ProtectedPrefs::Bind(Store(), engine_->GetLog());
};

TEST_F(StoredValuesTest, IntegerValueChangesOnTheProtectedPathAndReportsOnlyChanges) {
    StoredValue<std::int32_t> value("k", 5);
    int changes = 0;
    value.onValueChanged = [&] { ++changes; };
    EXPECT_EQ(value.GetValue(), 5);
    EXPECT_FALSE(Store().HasKey("k")) << "a read wrote its default";

    // ChangeValue adds to the current value, which is still the default as nothing is stored: 5 +
    // 2 = 7.
    value.ChangeValue(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(value.GetValue(), 7);
    const std::string stored = Entry("k")->rawValue;
    // Writing 7 directly through ProtectedPrefs must leave the same raw text. This works because
    // equal values under one key get equal stored text.
    ProtectedPrefs::SetInt("k", 7);
    EXPECT_EQ(Entry("k")->rawValue, stored) << "not the protected form of 7";

    // SetValue replaces the value without calling the listener, so the count stays at 1.
    value.SetValue(1);
    EXPECT_EQ(value.GetValue(), 1);
    EXPECT_EQ(changes, 1);

    // Without a listener, and at the end of the range, a change still goes through.
    StoredValue<std::int32_t> quiet("k", 5);
    quiet.SetValue(std::numeric_limits<std::int32_t>::max());
    // The sum wraps around from 2147483647 to -2147483648. Plain signed addition doesn't promise
    // this in C++, so the wrap is a rule to keep when the addition is changed.
    quiet.ChangeValue(1);
    EXPECT_EQ(quiet.GetValue(), std::numeric_limits<std::int32_t>::min());
}

TEST_F(StoredValuesTest, ADoubleIsReadablePlainTextAndAFloatIsNot) {
    StoredValue<double> distance("distance", 0.5);
    StoredValue<float> speed("speed", 0.5f);
    int changes = 0;
    // Both values share one listener, so the counter has to reach 2 after one change of each.
    distance.onValueChanged = speed.onValueChanged = [&] { ++changes; };
    EXPECT_EQ(distance.GetValue(), 0.5);
    EXPECT_EQ(speed.GetValue(), 0.5f);

    // 0.5, 0.25 and their sum 0.75 are exact in binary, which lets the results be compared for
    // equality.
    distance.ChangeValue(0.25);
    speed.ChangeValue(0.25f);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(distance.GetValue(), 0.75);
    EXPECT_EQ(speed.GetValue(), 0.75f);

    // Both entries are of the text kind, so only the content tells them apart: the double's number
    // can be read, the float's can't.
    EXPECT_EQ(Entry("distance")->kind, PreferenceStore::Kind::Text);
    EXPECT_EQ(Entry("distance")->rawValue, "0.75");
    EXPECT_EQ(Entry("speed")->kind, PreferenceStore::Kind::Text);
    EXPECT_THAT(Entry("speed")->rawValue, ::testing::Not(::testing::HasSubstr("0.75")));
    EXPECT_EQ(ProtectedPrefs::GetFloat("speed", 0.0f), 0.75f);

    // 0.1 has no exact binary form, so this shows that the text is the short "0.1" and not a long
    // row of digits.
    distance.SetValue(0.1);
    EXPECT_EQ(Entry("distance")->rawValue, "0.1");
    EXPECT_EQ(changes, 2);
}

// The functions are static, so plain function pointers are enough and no object is needed.
struct IntOperation {
    int (*get)();
    void (*set)(int);
    const char* key;
    int whenAbsent;
};

// The spelling of the keys is uneven, with capitals in some and not in others. Saved values are
// found only under the exact key, so changing one would lose what players have stored.
const IntOperation kIntOperations[] = {
    {&PlayerfsUtils::GetCoin, &PlayerfsUtils::SetCoin, "COINS", 1000},
    {&PlayerfsUtils::GetSelectedBallIndex, &PlayerfsUtils::SetSelectedBallIndex, "selected_plane",
     0},
    {&PlayerfsUtils::GetSelectBgIndex, &PlayerfsUtils::SetSelectedBgIndex, "selected_bg", 0},
    {&PlayerfsUtils::GetCurrBall, &PlayerfsUtils::SetCurrBall, "Curr_plane", 0},
    {&PlayerfsUtils::GetCurrBg, &PlayerfsUtils::SetCurrBg, "Curr_bg", 0},
    {&PlayerfsUtils::GetBallCount, &PlayerfsUtils::SetBallCount, "plane_Count", 1},
    {&PlayerfsUtils::GetBgCount, &PlayerfsUtils::SetBgCount, "Bg_Count", 1},
};

TEST_F(StoredValuesTest, PlaneAndBackgroundIntegersAreProtectedUnderTheirKeys) {
    for (const IntOperation& op : kIntOperations) {
        SCOPED_TRACE(op.key);
        // The default is checked first, while the key is absent. The -37 that follows shows that
        // coins, indices and counts are stored without a range check.
        EXPECT_EQ(op.get(), op.whenAbsent);
        op.set(-37);
        EXPECT_EQ(op.get(), -37);
        EXPECT_EQ(ProtectedPrefs::GetInt(op.key, 0), -37);
        EXPECT_EQ(Entry(op.key)->kind, PreferenceStore::Kind::Text);
    }
}

TEST_F(StoredValuesTest, PlaneAndBackgroundFlags) {
    EXPECT_TRUE(PlayerfsUtils::IsBuyedBall(0));
    EXPECT_FALSE(PlayerfsUtils::IsBuyedBall(1));
    // Here an underscore stands between name and index, unlike the buy_item keys of
    // Zorvane::Utils.
    PlayerfsUtils::SetBuyedBall(12);
    EXPECT_TRUE(ProtectedPrefs::GetBool("buyed_plane_12", false));
    EXPECT_TRUE(PlayerfsUtils::IsBuyedBall(12));
    // Plane 0 is owned only as long as nothing is stored for it; a stored false takes it away.
    ProtectedPrefs::SetBool("buyed_plane_0", false);
    EXPECT_FALSE(PlayerfsUtils::IsBuyedBall(0));

    EXPECT_TRUE(PlayerfsUtils::IsBuyBg(0));
    EXPECT_FALSE(PlayerfsUtils::IsBuyBg(3));
    PlayerfsUtils::SetBuyedBg(3);
    EXPECT_TRUE(ProtectedPrefs::GetBool("buyed_bg_3", false));

    EXPECT_FALSE(PlayerfsUtils::IsRandomBall());
    PlayerfsUtils::SetIsRandomBall(true);
    EXPECT_TRUE(ProtectedPrefs::GetBool("IsRandomplane", false));
    EXPECT_FALSE(PlayerfsUtils::IsRandomBG());
    PlayerfsUtils::SetIsRandomBG(true);
    EXPECT_TRUE(ProtectedPrefs::GetBool("IsRandomBG", false));
}

TEST_F(StoredValuesTest, BothBestScoresShareTheKeyAndOnlyRise) {
    EXPECT_EQ(PlayerfsUtils::GetBestScore(), 0);
    PlayerfsUtils::SetBestScore(5);
    // A score written by one class is read by the other, as both use the key best_score.
    EXPECT_EQ(Zorvane::Utils::GetBestScore(), 5);
    const std::string stored = Entry("best_score")->rawValue;
    // An equal score, a lower one and a lower one from the other class all have to leave the entry
    // as it is.
    PlayerfsUtils::SetBestScore(5);
    PlayerfsUtils::SetBestScore(4);
    Zorvane::Utils::SetBestScore(3);
    EXPECT_EQ(Entry("best_score")->rawValue, stored);
    Zorvane::Utils::SetBestScore(9);
    EXPECT_EQ(PlayerfsUtils::GetBestScore(), 9);
    // Going from 9 to 10 also shows that scores are compared as numbers: as text, "10" would sort
    // before "9" and be refused.
    PlayerfsUtils::SetBestScore(10);
    EXPECT_EQ(Zorvane::Utils::GetBestScore(), 10);
}

}  // namespace
