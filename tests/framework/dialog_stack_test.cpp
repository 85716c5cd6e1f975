/*
 * Checks how a dialog stack shows, queues, hides and closes two yes/no dialogs that share one
 * canvas. Each test opens dialogs through the stack, closes them directly or by tapping their
 * buttons, and then reads which objects are still active. Closing changes the stack's state at
 * once, while the object stays active until its slide has ended, so the tests let the animations
 * settle before they look at the screen. Button actions and click sounds go into one shared
 * journal, which shows their order.
 */
#include "framework/dialog_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/framework_fixture.h"

namespace test {
namespace {

using framework::Dialog;
using framework::DialogShow;
using framework::DialogType;
using framework::YesNoDialog;
using Names = std::vector<std::string>;

class DialogStackTest : public FrameworkTest {
protected:
    // The base class has built the canvas, and the member initializers below have added the stack
    // and both dialogs, before this body registers them.
    DialogStackTest() {
        stack_.Register(DialogType::QuitGame, quit_);
        stack_.Register(DialogType::RateGame, rate_);
    }
    /// The dialogs on screen (their objects active), in creation order.
    Names Visible() {
        Names names;
        for (Dialog* d : {static_cast<Dialog*>(&quit_), static_cast<Dialog*>(&rate_)}) {
            // A dialog that is sliding out still counts as visible here, so callers settle first.
            if (d->Object().ActiveSelf()) {
                names.push_back(d->Object().Name());
            }
        }
        return names;
    }

    framework::DialogStack& stack_ = canvas_.AddComponent<framework::DialogStack>();
    YesNoDialog& quit_ = MakeDialog<YesNoDialog>("Quit");
    YesNoDialog& rate_ = MakeDialog<YesNoDialog>("Rate");
};

TEST_F(DialogStackTest, EachShowOptionTreatsTheOpenDialogAsItSays) {
    struct Case {
        DialogShow option;
        bool opened;           // Show returned the dialog
        Names shown;           // with "Quit" open, after showing "Rate"
        Names afterTopCloses;  // then the dialog on top closes
    };
    // Stack and ShowPrevious mirror each other: with Stack, "Rate" waits behind "Quit" and appears
    // once "Quit" closes; with ShowPrevious, "Rate" hides "Quit", which returns when "Rate"
    // closes.
    const Case cases[] = {
        {DialogShow::DontShowIfOthersShowing, false, {"Quit"}, {}},
        {DialogShow::ReplaceCurrent, true, {"Rate"}, {}},
        {DialogShow::Stack, true, {"Quit"}, {"Rate"}},
        {DialogShow::ShowPrevious, true, {"Rate"}, {"Quit"}},
        {DialogShow::OverCurrent, true, {"Quit", "Rate"}, {"Quit"}},
    };
    EXPECT_EQ(Visible(), Names{}) << "registered dialogs start hidden";
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.option));
        ASSERT_EQ(stack_.Show(DialogType::QuitGame), &quit_);
        // A dialog that is only queued counts as opened too: Show returns it for Stack although
        // "Quit" is still the one on screen.
        EXPECT_EQ(stack_.Show(DialogType::RateGame, c.option) != nullptr, c.opened);
        Settle();
        EXPECT_EQ(Visible(), c.shown);
        stack_.Current()->Close();
        Settle();
        EXPECT_EQ(Visible(), c.afterTopCloses);
        // No frame runs inside the loop, so it ends only because Close moves Current on
        // immediately. It empties the stack for the next case.
        while (stack_.Current()) {
            stack_.Current()->Close();
        }
        Settle();
        EXPECT_EQ(Visible(), Names{});
        EXPECT_FALSE(stack_.IsShowing());
    }
}

TEST_F(DialogStackTest, DialogsSlideInAndOutInRealTimeAndLetPressesThroughWhileGoing) {
    engine_->GetTime().SetTimeScale(0.0f);  // a paused game does not hold a dialog up
    stack_.Show(DialogType::QuitGame);
    // The anchored position MakeDialog gives the card, which the slide must end on exactly.
    const engine::Vec2 home{0, 100};
    EXPECT_LT(quit_.card->AnchoredPosition().y, home.y - 1000) << "starts below the screen";
    EXPECT_FLOAT_EQ(quit_.shade->Alpha(), 0.0f);
    engine_.Frames(8);
    EXPECT_GT(quit_.card->AnchoredPosition().y, home.y - 1000);
    Settle();
    EXPECT_EQ(quit_.card->AnchoredPosition(), home);
    EXPECT_FLOAT_EQ(quit_.shade->Alpha(), 0.6f) << "up to the shade's own alpha";

    // A button of the screen beneath, where the dialog's "no" lies.
    engine::SceneObject& screen = World().CreateObject("Screen");
    screen.AddComponent<engine::Canvas>().SetSortOrder(-1);
    int beneath = 0;
    // The card is centred at (0, 100) and its "no" button sits 200 to the right, so (200, 100)
    // puts this button right under it.
    MakeButton("Beneath", screen, {200, 100}).AddClickListener([&beneath] { ++beneath; });

    quit_.Close();
    EXPECT_FALSE(quit_.IsShowing());
    engine_.Frames(2);
    EXPECT_TRUE(quit_.Object().ActiveSelf()) << "still sliding out";
    Tap("QuitNo");
    // The click sound is what writes to the journal, so zero clicks means the "no" button never
    // reacted.
    EXPECT_EQ(Clicks(), 0) << "a dialog on its way out takes no press";
    Tap("Beneath");
    EXPECT_EQ(beneath, 1) << "nor stops one";
    Settle();
    EXPECT_FALSE(quit_.Object().ActiveSelf());

    // Shown again, it comes back to the same place.
    stack_.Show(DialogType::QuitGame);
    Settle();
    EXPECT_EQ(quit_.card->AnchoredPosition(), home);
    EXPECT_FLOAT_EQ(quit_.shade->Alpha(), 0.6f);
}

TEST_F(DialogStackTest, YesAndNoRunTheirActionThenClickAndClose) {
    // A lambda cannot capture a member by name, so this local reference stands in for it; the
    // stored action still writes to the fixture's journal after the test's scope moves on.
    std::vector<std::string>& journal = journal_;
    quit_.onYesClick = [&journal] { journal.push_back("yes"); };
    stack_.Show(DialogType::QuitGame);
    Settle();
    Tap("QuitYes");
    EXPECT_EQ(journal_, (Names{"yes", "click"}));
    EXPECT_FALSE(quit_.IsShowing());
    EXPECT_EQ(stack_.Current(), nullptr);

    stack_.Show(DialogType::QuitGame);
    Settle();
    Tap("QuitNo");  // no action set: it only clicks and closes
    // The "yes" action is still set from before, yet it appears only once: "no" does not run it.
    EXPECT_EQ(journal_, (Names{"yes", "click", "click"}));
    Settle();
    EXPECT_EQ(Visible(), Names{});
}

TEST_F(DialogStackTest, ADialogThatIsNotThereIsNamedAndAGoneOneIsForgotten) {
    // The fixture registers only the quit and rate dialogs, so a message dialog is refused with a
    // null result and a log line.
    EXPECT_EQ(stack_.Show(DialogType::Message), nullptr);
    EXPECT_TRUE(log_.Contains("Dialog stack: no message dialog in this scene"));

    stack_.Show(DialogType::RateGame);
    World().Destroy(rate_.Object());
    // The frame completes the destruction; after it "rate" counts as missing, just like a type
    // that was never registered.
    engine_.Frames(1);
    EXPECT_EQ(stack_.Current(), nullptr);
    EXPECT_EQ(stack_.Show(DialogType::RateGame), nullptr);
    EXPECT_TRUE(log_.Contains("Dialog stack: no rate dialog in this scene"));
    // From here on stack_ and quit_ refer to destroyed objects and must not be used.
    World().Destroy(canvas_);  // the stack and the last dialog go together
    engine_.Frames(1);
}

}  // namespace
}  // namespace test
