// Keys and gamepads on the UI: the focus, its order and moves, what takes it and what never
// does, shortcuts, and when Up and A are the finger.

#include <gtest/gtest.h>

#include "engine/ui/panel_group.h"
#include "engine/ui/scroll_view.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Key;
using engine::PadButton;
using Strings = std::vector<std::string>;

// Sends one key, pad or pointer event per frame. The two Press overloads hide the fixture's
// pointer Press, so pointer events here are passed to Frame directly.
class FocusTest : public test::UiTest {
protected:
    /// Presses in one frame and lets go in the next.
    void Press(Key key) {
        Frame({engine::InputEvent::Type::KeyDown, {}, 0, key});
        Frame({engine::InputEvent::Type::KeyUp, {}, 0, key});
    }
    void Press(PadButton button) {
        // The key only fills the slot ahead of the button in the initializer; the event's type
        // makes it a pad event.
        Frame({engine::InputEvent::Type::PadDown, {}, 0, Key::Escape, button});
        Frame({engine::InputEvent::Type::PadUp, {}, 0, Key::Escape, button});
    }
    /// One frame with this event; whether the game then saw the player's press.
    bool Frame(engine::InputEvent event) {
        engine::FrameInput input;
        input.events.push_back(event);
        engine_.Frame(input);
        return GetInput().GetPressDown();
    }
    std::string Focused() const {
        // The focused object is null when nothing has the focus, so it is checked before its name
        // is read.
        engine::SceneObject* object = events_.Focus().FocusedObject();
        return object ? object->Name() : "";
    }
};

TEST_F(FocusTest, KeysAndThePadMoveTheFocusOverWhatAPressCouldReach) {
    MakeButton("Quit", {-400, 800}, {200, 100});
    MakeButton("Play", {0, 300}, {600, 150}).SetFocusFirst(true);
    MakeButton("Shop", {-340, -100}, {300, 120});
    MakeButton("Settings", {0, -100}, {300, 120});
    MakeButton("Stats", {340, -100}, {300, 120});
    // None of these may take the focus.
    engine::SceneObject& hidden = Element("HiddenPanel", {0, -400}, {400, 200});
    // A group with alpha 0 still blocks the pointer, yet the buttons in it are out of reach for
    // the focus.
    hidden.AddComponent<engine::PanelGroup>().SetAlpha(0.0f);
    MakeButton("Hidden", {0, 0}, {300, 120}, &hidden);
    MakeButton("Disabled", {0, -600}, {300, 120}).SetInteractable(false);
    MakeButton("Plain", {-400, -800}, {200, 100}).SetFocusable(false);
    MakeButton("Covered", {400, 300}, {100, 100});
    // Made after Covered and larger than it, so the card hides that button completely.
    Element("Card", {400, 300}, {150, 150}).AddComponent<engine::Image>();

    EXPECT_EQ(Focused(), "") << "no key pressed yet";
    struct Step {
        const char* what;
        Key key;
        const char* focused;
    };
    // Reading order is Quit, Play, Shop, Settings, Stats: top row first, then left to right. The
    // steps build on each other, since the focus stays where the previous one left it. Left from
    // Shop stays put although Quit's centre is 60 units further left, because Quit is 900 units
    // higher up.
    const Step steps[] = {
        {"the first press starts from Play and goes down to the nearest below", Key::Down,
         "Settings"},
        {"left", Key::Left, "Shop"},
        {"nothing further left", Key::Left, "Shop"},
        {"reading order", Key::Tab, "Settings"},
        {"reading order", Key::Tab, "Stats"},
        {"round the end to the top", Key::Tab, "Quit"},
        {"back round", Key::ShiftTab, "Stats"},
        {"up, past the covered button", Key::Up, "Play"},
    };
    for (const Step& step : steps) {
        Press(step.key);
        EXPECT_EQ(Focused(), step.focused) << step.what;
    }
    EXPECT_TRUE(clicks_.empty());
    // The steps end on Play, so Enter clicks it. The pad then carries on from the same focus: down
    // to Settings, right to Stats, and A clicks there.
    Press(Key::Enter);
    Press(PadButton::Down);
    Press(PadButton::Right);
    Press(PadButton::A);
    EXPECT_EQ(clicks_, (Strings{"Play", "Stats"}));
}

TEST_F(FocusTest, UpAndAServeTheFocusWhereThereIsOneAndAreTheFingerWhereThereIsNone) {
    engine::Button& pause = MakeButton("Pause", {-400, 800}, {120, 120});
    pause.SetFocusable(false);
    pause.AddShortcut(PadButton::Start);
    engine::Button& play = MakeButton("Play", {0, 0}, {400, 150});
    using T = engine::InputEvent::Type;

    // Nothing has the focus yet, but Play could take it, and that is enough for A to belong to the
    // UI from press to release. The game must not see the press in any of the three frames.
    EXPECT_FALSE(Frame({T::PadDown, {}, 0, Key::Escape, PadButton::A}));
    EXPECT_FALSE(Frame({}));
    EXPECT_FALSE(Frame({T::PadUp, {}, 0, Key::Escape, PadButton::A})) << "the UI's all along";
    EXPECT_FALSE(Frame({T::KeyDown, {}, 0, Key::Up}));
    Frame({T::KeyUp, {}, 0, Key::Up});
    EXPECT_TRUE(Frame({T::KeyDown, {}, 0, Key::Space})) << "Space is always the finger";
    Frame({T::KeyUp, {}, 0, Key::Space});
    // A, Up and Space together have clicked Play just once.
    EXPECT_EQ(clicks_, Strings{"Play"});

    // A race: only the pause button is shown, and it takes no focus.
    play.Object().SetActive(false);
    // With Play inactive nothing on screen can take the focus, so the same A and Up now reach the
    // game as presses.
    EXPECT_TRUE(Frame({T::PadDown, {}, 0, Key::Escape, PadButton::A}));
    Frame({T::PadUp, {}, 0, Key::Escape, PadButton::A});
    EXPECT_TRUE(Frame({T::KeyDown, {}, 0, Key::Up}));
    Frame({T::KeyUp, {}, 0, Key::Up});
    EXPECT_EQ(Focused(), "");
    Press(PadButton::Start);
    EXPECT_EQ(clicks_, (Strings{"Play", "Pause"})) << "its shortcut presses it";

    // Covered, the shortcut does nothing.
    Element("Shade", {0, 0}, {1080, 1920}).AddComponent<engine::PanelGroup>();
    // Shade has a blocking group and no graphic, and it fills the canvas. A shortcut is refused
    // where a pointer could not reach the button either, so the count stays at 2.
    Press(PadButton::Start);
    EXPECT_EQ(clicks_.size(), 2u);
}

TEST_F(FocusTest, TheRingFollowsAPopUpThatCoversItsButtonWithoutAKey) {
    MakeButton("Play", {0, 0}, {400, 150});
    Press(Key::Tab);
    ASSERT_EQ(Focused(), "Play");
    engine::SceneObject& ad = Element("Advert", {0, 0}, {1080, 1920});
    ad.AddComponent<engine::PanelGroup>();
    ad.AddComponent<engine::Image>();
    MakeButton("Close", {300, 700}, {200, 100}, &ad);
    // A frame without input is enough to move the focus: the check for a covered button does not
    // wait for a key.
    engine_.Frame({});
    EXPECT_EQ(Focused(), "Close") << "no ring on a covered button";
    ad.SetActive(false);
    engine_.Frame({});
    EXPECT_EQ(Focused(), "Play");

    // Without the ring (a pointer press hid it) the focus waits for a key.
    using T = engine::InputEvent::Type;
    // The press lands away from Play, so it hides the ring without clicking. The focus itself
    // stays on Play, even once the advert covers it again.
    Frame({T::PointerDown, engine::Vec2{0, -800}});
    Frame({T::PointerUp, engine::Vec2{0, -800}});
    ad.SetActive(true);
    engine_.Frame({});
    EXPECT_EQ(Focused(), "Play");
}

TEST_F(FocusTest, ACarouselStepsOnLeftAndRightAndHandsTheFocusOnUpAndDown) {
    engine::SceneObject& strip = Element("Carousel", {0, 400}, {1080, 300});
    auto& view = strip.AddComponent<engine::ScrollView>();
    std::vector<int> steps;
    view.AddStepListener([&](int by) { steps.push_back(by); });
    MakeButton("Buy", {0, 100}, {500, 120});
    // A scroll view that does not step (a long text) takes no focus.
    Element("Text", {0, -500}, {800, 400}).AddComponent<engine::ScrollView>();

    // The first key does two things at once: it gives the carousel the focus and steps it by 1.
    // The pad's Left then steps it by -1.
    Press(Key::Right);
    EXPECT_EQ(Focused(), "Carousel");
    Press(PadButton::Left);
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Buy");
    // The text view is the only thing below Buy, and with no step listener it cannot take the
    // focus, so Down has nowhere to go.
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Buy");
    Press(PadButton::Up);
    Press(Key::Enter);
    // Up, Down and Enter added no steps; Enter was pressed with the focus back on the carousel.
    EXPECT_EQ(steps, (std::vector<int>{1, -1}));
    EXPECT_TRUE(clicks_.empty()) << "Enter on a carousel clicks nothing";
}

}  // namespace
