/*
 * Drives the UI with simulated presses, taps and scripted input frames, then checks which button
 * was clicked, what is selected and whether the game still sees the pointer. Elements are placed
 * by their centre, measured from the canvas centre, and siblings made later lie on top, so the
 * order of creation decides what covers what. Clicks collect in one list of names that is not
 * cleared within a test, so later expectations include earlier clicks. Press and release are
 * separate steps where the state between them matters; a tap does both.
 */
#include <gtest/gtest.h>

#include "engine/input/input_script.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Vec2;
using test::UiTest;
using Strings = std::vector<std::string>;

TEST_F(UiTest, ATapClicksOnlyTheTopmostButtonAndHidesThePressFromTheGame) {
    MakeButton("Lower", {0, 0}, {200, 200});
    MakeButton("Upper", {100, 0}, {200, 200});

    // Lower spans x from -100 to 100 and Upper from 0 to 200, so 50 lies in both and -50 in Lower
    // alone. Upper was made last, which puts it on top and also makes it the back of the world's
    // object list.
    Press({50, 0});
    EXPECT_FALSE(GetInput().GetPointerDown()) << "the button took the press";
    EXPECT_TRUE(GetInput().RawPointerDown());
    EXPECT_EQ(events_.SelectedObject(), World().Objects().back().get());
    Release();
    EXPECT_FALSE(GetInput().GetPointerUp());
    EXPECT_EQ(clicks_, Strings{"Upper"});

    Tap({-50, 0});
    EXPECT_EQ(clicks_, (Strings{"Upper", "Lower"}));

    Press({400, 400});
    EXPECT_TRUE(GetInput().GetPointerDown()) << "a press on no button is the game's";
    // Pressing empty space leaves nothing selected, whatever was tapped before.
    EXPECT_EQ(events_.SelectedObject(), nullptr);
    Release();
    EXPECT_TRUE(GetInput().GetPointerUp());
    EXPECT_EQ(clicks_.size(), 2u);
}

TEST_F(UiTest, AButtonClicksOnlyWhenReleasedOverIt) {
    MakeButton("A", {0, 0}, {200, 200});
    MakeButton("B", {300, 0}, {200, 200});
    // Neither button is clicked: A got the press but not the release, B the release but not the
    // press.
    Press({0, 0});
    MoveTo({300, 0});
    Release();
    Press({0, 0});
    // A ends at y 100, so 500 is well outside it and 20 is inside again. Where the release falls
    // decides, not the path taken to it.
    MoveTo({0, 500});
    MoveTo({0, 20});
    Release();
    EXPECT_EQ(clicks_, Strings{"A"}) << "a press that wandered back still clicks";
}

TEST_F(UiTest, PanelGroupsBlockOrPassThePointerAndDisableWhatIsInside) {
    MakeButton("Beneath", {0, 0}, {200, 200});
    // The cover gets no graphic, so its panel group alone is what stops the pointer over these 400
    // x 400 units.
    engine::SceneObject& cover = Element("Cover", {0, 0}, {400, 400});
    auto& group = cover.AddComponent<engine::PanelGroup>();

    group.SetAlpha(0.0f);
    Tap({0, 0});
    EXPECT_TRUE(clicks_.empty()) << "a blocking group stops the pointer even when transparent";

    group.SetBlocksInput(false);
    Tap({0, 0});
    EXPECT_EQ(clicks_, Strings{"Beneath"});

    // A button inside a group that lets input through is not there for the pointer.
    MakeButton("Inside", {0, 0}, {200, 200}, &cover);
    Tap({0, 0});
    EXPECT_EQ(clicks_, (Strings{"Beneath", "Beneath"}));

    // With blocking back on, the pointer no longer reaches Beneath. The group is not interactable
    // either, so Inside refuses the press and the game gets it.
    group.SetBlocksInput(true);
    group.SetInteractable(false);
    Press({0, 0});
    EXPECT_TRUE(GetInput().GetPointerDown()) << "a disabled button does not take the press";
    Release();
    EXPECT_EQ(clicks_.size(), 2u);
    // Inside is the last object made. Its own interactable flag was never touched, so both the
    // answer and the disabled tint have to come from the group above it.
    auto* inside = World().Objects().back()->GetComponent<engine::Button>();
    EXPECT_FALSE(inside->IsInteractableInHierarchy());
    EXPECT_EQ(inside->CurrentTint(), inside->GetTints().disabled);
}

TEST_F(UiTest, ADisabledButtonOnTopStillCoversTheOneBeneath) {
    MakeButton("Beneath", {0, 0}, {200, 200});
    // Turning a button off does not take it out of the pointer's way: it absorbs the tap without a
    // click and passes nothing down.
    MakeButton("Disabled", {0, 0}, {200, 200}).SetInteractable(false);
    Tap({0, 0});
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(UiTest, ElementsWithoutATargetLetThePointerThrough) {
    MakeButton("Beneath", {0, 0}, {200, 200});
    engine::SceneObject& label = Element("Label", {0, 0}, {300, 300});
    label.AddComponent<engine::Text>();
    engine::SceneObject& glass = Element("Glass", {0, 0}, {300, 300});
    // Text starts out letting the pointer through, while an image is a target until told
    // otherwise.
    glass.AddComponent<engine::Image>().SetRaycastTarget(false);
    Tap({0, 0});
    EXPECT_EQ(clicks_, Strings{"Beneath"});

    // As a target the label stops the tap, and there is no button on it or above it in the
    // hierarchy to click, so the list keeps its single entry.
    label.GetComponent<engine::Text>()->SetRaycastTarget(true);
    Tap({0, 0});
    EXPECT_EQ(clicks_, Strings{"Beneath"});
}

TEST_F(UiTest, AChildGraphicPressesTheButtonAboveIt) {
    engine::Button& button = MakeButton("Button", {0, 0}, {200, 200});
    // The icon fills the middle 50 x 50 of the button, so the press at the centre hits the icon
    // and has to travel up to the parent.
    Element("Icon", {0, 0}, {50, 50}, &button.Object()).AddComponent<engine::Image>();
    Press({0, 0});
    EXPECT_TRUE(button.Pressed());
    EXPECT_EQ(button.CurrentTint(), button.GetTints().pressed);
    Release();
    EXPECT_FALSE(button.Pressed());
    EXPECT_EQ(clicks_, Strings{"Button"});
}

TEST_F(UiTest, ClickListenersCanBeRemovedEvenWhileTheyRun) {
    engine::Button& button = MakeButton("Button", {0, 0}, {200, 200});
    int late = 0;
    engine::ListenerId self = 0;
    // The id is captured by reference because it is known only once AddClickListener returns,
    // after the lambda is made. Running the lambda changes the listener list in the middle of a
    // click, by one removal and one addition.
    self = button.AddClickListener([&] {
        button.RemoveClickListener(self);
        button.AddClickListener([&] { ++late; });
    });
    Tap({0, 0});
    EXPECT_EQ(late, 0) << "a listener added during the click waits for the next one";
    Tap({0, 0});
    EXPECT_EQ(late, 1);
    EXPECT_EQ(clicks_.size(), 2u);
    // This also drops the listener that fills the click list, so the third tap is recorded
    // nowhere.
    button.RemoveAllClickListeners();
    Tap({0, 0});
    EXPECT_EQ(clicks_.size(), 2u);
}

TEST_F(UiTest, AToggleFlipsOnClickAndShowsItsGraphics) {
    engine::SceneObject& object = Element("Sound", {0, 0}, {200, 200});
    auto& toggle = object.AddComponent<engine::Toggle>();
    auto& on = *Element("On", {0, 0}, {50, 50}, &object).GetComponent<engine::RectNode>();
    auto& off = *Element("Off", {0, 0}, {50, 50}, &object).GetComponent<engine::RectNode>();
    std::vector<bool> changes;
    toggle.AddValueChangedListener([&](bool isOn) { changes.push_back(isOn); });
    // A new toggle is on, so handing over the graphics shows On and hides Off at once, without
    // waiting for a click.
    toggle.SetGraphics(&on, &off);
    EXPECT_TRUE(on.Object().ActiveSelf());
    EXPECT_FALSE(off.Object().ActiveSelf());

    Tap({0, 0});
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(on.Object().ActiveSelf());
    EXPECT_TRUE(off.Object().ActiveSelf());
    // The silent setter turns the toggle on, so the SetIsOn(true) after it changes nothing and
    // tells nobody. Only the false from the tap is in the list.
    toggle.SetIsOnWithoutNotify(true);
    toggle.SetIsOn(true);
    EXPECT_EQ(changes, std::vector<bool>{false});
}

TEST_F(UiTest, ScriptTapsPressTheTopmostShownElementOfThatName) {
    MakeButton("Play", {0, -300}, {200, 100});
    MakeButton("Play", {0, 300}, {200, 100}).Object().SetActive(false);
    engine::SceneObject& hidden = Element("Hidden", {0, 0}, {1080, 1920});
    auto& group = hidden.AddComponent<engine::PanelGroup>();
    group.SetBlocksInput(false);
    MakeButton("Play", {0, 0}, {200, 100}, &hidden);
    // Of the three elements called Play, the one at y 300 is inactive and this one sits in a group
    // that is neither blocking nor interactable. That leaves the one at y -300 for the script.
    group.SetInteractable(false);

    test::LogCapture log(engine_->GetLog());
    engine::ScriptPlayer player(
        engine::InputScript::Parse("1 tap Play\n4 tap Nowhere\n", "script"));
    // The script taps on frames 1 and 4, so six frames cover both and leave one more after the
    // last tap.
    for (int frame = 0; frame < 6; ++frame) {
        engine_.Frame(player.Next(frame, 1 / 60.0));
        if (frame == 1) {
            EXPECT_FALSE(GetInput().GetPointerDown());
            EXPECT_EQ(GetInput().PointerPosition(), At({0, -300}));
        }
    }
    EXPECT_EQ(clicks_, Strings{"Play"});
    EXPECT_TRUE(log.Contains("no UI element named \"Nowhere\""));

    // Interactable again, the button at the centre counts as shown, even half faded and in a group
    // that still does not block input. It was made last, so it wins over the one at y -300.
    group.SetInteractable(true);
    group.SetAlpha(0.5f);
    engine::FrameInput tap;
    tap.taps = {"Play"};
    engine_.Frame(tap);
    EXPECT_EQ(GetInput().PointerPosition(), At({0, 0})) << "the topmost shown one";
}

TEST_F(UiTest, AScriptTapOnACoveredElementPressesWhatCoversItAndSaysSo) {
    // The canvas is 1920 high with its centre at 960, so Back covers y 0 to 200 and a tap aims at
    // its centre, y 100. The banner's 150 units from the bottom edge cover that point; the later
    // 50 do not.
    engine::SceneObject& back = MakeButton("Back", {0, -860}, {300, 200}).Object();
    engine::SceneObject& label = Element("BackLabel", {0, 0}, {100, 50}, &back);
    label.AddComponent<engine::Image>();
    engine::SceneObject& strip = World().CreateObject("Overlay");
    strip.AddComponent<engine::Canvas>().SetSortOrder(10);
    engine::SceneObject& banner = World().CreateObject("Banner", &strip.GetTransform());
    auto& rect = banner.AddComponent<engine::RectNode>();
    // Anchors at both bottom corners stretch the banner over the full width, so its size delta
    // adds 0 to the width and gives the height alone.
    rect.SetAnchors({0, 0}, {1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({0, 150});
    rect.SetAnchoredPosition({});
    banner.AddComponent<engine::Image>();

    test::LogCapture log(engine_->GetLog());
    engine::FrameInput tap;
    tap.taps = {"Back"};
    engine_.Frame(tap);
    Release();
    EXPECT_TRUE(clicks_.empty()) << "the press landed on the banner";
    EXPECT_TRUE(log.Contains("tap: \"Back\" is covered by \"Overlay/Banner\""));

    rect.SetSizeDelta({0, 50});  // now only the button's lower part is covered
    engine_.Frame(tap);
    Release();
    EXPECT_EQ(clicks_, Strings{"Back"});
    EXPECT_EQ(log.Lines().size(), 1u) << "its own label does not cover a button";
}

TEST_F(UiTest, UiElementsAreFoundByTheEventSystemNeverByTheWorld) {
    engine::SceneObject& element = Element("Player", {0, 0}, {10, 10});
    element.SetTag("Player");
    EXPECT_TRUE(element.IsUiElement());
    EXPECT_TRUE(canvas_.IsUiElement());
    EXPECT_EQ(World().Find("Player"), nullptr);
    EXPECT_EQ(World().FindWithTag("Player"), nullptr);
    EXPECT_EQ(events_.FindElement("Player"), &element);
    EXPECT_EQ(events_.FindElement("Canvas"), &canvas_);
    // Player itself stays active; switching off its ancestor is enough to hide it from the lookup.
    canvas_.SetActive(false);
    EXPECT_EQ(events_.FindElement("Player"), nullptr);
}

}  // namespace
