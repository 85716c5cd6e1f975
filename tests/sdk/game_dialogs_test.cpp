/*
 * Taps the buttons of the rating, quit and message dialogs and checks the click sounds, the stored
 * preferences, the quit request and the order of callbacks. The fixture registers the three
 * dialogs with one stack, and Open() shows one and lets it settle before a test taps it. The
 * rating panel and the developer switches work outside the stack: they are components added to
 * objects in the world, which get a frame to start.
 */
#include "sdk/game_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "framework/progress_store.h"
#include "framework/rating.h"
#include "sdk/development_only.h"
#include "sdk/evaluation_panel.h"
#include "tests/framework/framework_fixture.h"

namespace test {
namespace {

using framework::DialogType;
using Names = std::vector<std::string>;

class GameDialogsTest : public FrameworkTest {
protected:
    GameDialogsTest() {
        stack_.Register(DialogType::RateGame, rate_);
        stack_.Register(DialogType::QuitGame, quit_);
        // The message dialog's button is made by hand and placed under the card, so it comes and
        // goes with the dialog.
        ok_.okButton = &MakeButton("Ok", ok_.card->Object());
        stack_.Register(DialogType::Message, ok_);
    }
    /// Opens the dialog of `type` and waits until it is up.
    void Open(DialogType type) {
        stack_.Show(type);
        Settle();
    }

    // Members are built in this order and before the constructor body, so the stack and the
    // dialogs exist when they are registered.
    framework::DialogStack& stack_ = canvas_.AddComponent<framework::DialogStack>();
    RateDialog& rate_ = MakeDialog<RateDialog>("Rate");
    QuitGameDialog& quit_ = MakeDialog<QuitGameDialog>("Quit");
    OkDialog& ok_ = MakeDialog<OkDialog>("Message");
};

TEST_F(GameDialogsTest, AcceptingTheRatingStoresItClosesAndClicksOnceDecliningStoresNothing) {
    Open(DialogType::RateGame);
    Tap("RateNo");
    EXPECT_EQ(Clicks(), 1);
    EXPECT_FALSE(rate_.IsShowing());
    // HasKey tells a key that was never written from one stored with a zero value.
    EXPECT_FALSE(engine_->GetPrefs().HasKey(framework::Rating::kRateGameKey));

    Open(DialogType::RateGame);
    Tap("RateYes");
    EXPECT_EQ(Clicks(), 2);
    EXPECT_FALSE(rate_.IsShowing());
    EXPECT_TRUE(framework::Rating::Rated());
    // IsShowing() is already false here, but the object is expected to be inactive only once the
    // closing has settled.
    Settle();
    EXPECT_FALSE(rate_.Object().ActiveSelf());
}

TEST_F(GameDialogsTest, QuittingEndsTheApplicationAndNoOnlyCloses) {
    Open(DialogType::QuitGame);
    // No is tapped first: after Yes the quit request is set and could no longer show that No
    // leaves it alone.
    Tap("QuitNo");
    EXPECT_FALSE(engine_->GetApplication().QuitRequested());
    EXPECT_FALSE(quit_.IsShowing());
    Open(DialogType::QuitGame);
    Tap("QuitYes");
    EXPECT_TRUE(engine_->GetApplication().QuitRequested());
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(GameDialogsTest, OkClicksBeforeAndAfterItsActionAndCloses) {
    ok_.onOkClick = [this] { journal_.push_back("ok"); };
    Open(DialogType::Message);
    Tap("Ok");
    EXPECT_EQ(journal_, (Names{"click", "ok", "click"}));
    EXPECT_FALSE(ok_.IsShowing());
    // Without an action both clicks still sound, which brings the total from 2 to 4.
    ok_.onOkClick = nullptr;
    Open(DialogType::Message);
    Tap("Ok");
    EXPECT_EQ(Clicks(), 4);
}

TEST_F(GameDialogsTest, TheRatingPanelHidesByItsCloseButtonOnly) {
    engine::SceneObject& panel = Element("EvaluationPanel", canvas_, {0, 0}, {700, 500});
    auto& evaluation = panel.AddComponent<EvaluationPanel>();
    // The two buttons sit 200 units either side of the middle, so a tap on one can't land on the
    // other.
    evaluation.EvaluationBtn = &MakeButton("Evaluate", panel, {-200, 0});
    evaluation.CloseBtn = &MakeButton("CloseEvaluation", panel, {200, 0});
    engine_.Frames(1);
    Tap("Evaluate");
    EXPECT_TRUE(panel.ActiveSelf());
    Tap("CloseEvaluation");
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(GameDialogsTest, DeveloperSwitchesChangeNothingWhenOffAndTheirOwnValueWhenOn) {
    engine::PreferenceStore& prefs = engine_->GetPrefs();
    prefs.SetInt("GEMS", 1234);
    framework::ProtectedPrefs::SetInt("curr_item", 3);
    const auto before = prefs.Entries();
    // Each call makes a fresh component and sets its switches before the frame in which it starts,
    // so they are in place when it reads them.
    auto run = [this](auto configure) {
        auto& dev = World().CreateObject("DevelopmentOnly").AddComponent<DevelopmentOnly>();
        configure(dev);
        engine_.Frames(1);
    };
    run([](DevelopmentOnly&) {});
    const auto after = prefs.Entries();
    // Stops the test on a different size, since the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_EQ(after[i].rawValue, before[i].rawValue);
    }

    run([](DevelopmentOnly& d) {
        d.setBalance = true;
        d.ruby = 999;
        d.setUnlockLevel = true;
        d.unlockLevel = 12;
    });
    EXPECT_EQ(framework::ProgressStore::Balance(), 999);
    EXPECT_EQ(framework::ProgressStore::UnlockedLevel(), 12);
    // The plain "GEMS" entry is not where Balance() is kept: it holds 1234 while the balance
    // becomes 999.
    EXPECT_EQ(prefs.GetInt("GEMS"), 1234);

    run([](DevelopmentOnly& d) { d.clearAllPrefs = true; });
    EXPECT_TRUE(prefs.Entries().empty());
}

}  // namespace
}  // namespace test
