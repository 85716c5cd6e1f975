/*
 * Drives a scroll view with simulated pointer events and compares its normalized position, and the
 * content's world edge, with numbers worked out from the layout. Two fixtures build a view over a
 * content three times its size, one horizontal and one vertical and scaled, so in both the content
 * can travel 1200 canvas units. Pointer helpers take offsets from the canvas centre and run one
 * frame per event, so a drag is a press, some moves and a release in that order.
 */
#include <gtest/gtest.h>

#include "engine/ui/scroll_view.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Vec2;

/// A 600 wide view on the canvas centre over a 1800 wide content, left ends together.
class ScrollViewTest : public test::UiTest {
protected:
    // Content_ is created as a child of view_, so view_ has to be declared first: members are
    // initialised in the order of their declaration.
    ScrollViewTest()
        : view_(Element("View", {0, 0}, {600, 300}).AddComponent<engine::ScrollView>()),
          content_(Element("Content", {}, {1800, 300}, &view_.Object()).Get<engine::RectNode>()) {
        // Anchors and pivot both at the left middle make the anchored x the distance between the
        // two left ends, which starts at 0.
        content_.SetAnchors({0, 0.5f}, {0, 0.5f});
        content_.SetPivot({0, 0.5f});
        view_.SetContent(&content_);
        // Begin and end go into one list, so a test can check their order as well as their number.
        view_.AddDragBeginListener([this](Vec2 at) { drags_.push_back({true, at}); });
        view_.AddDragEndListener([this](Vec2 at) { drags_.push_back({false, at}); });
    }
    // The view spans x 240 to 840 (540 - 300 to 540 + 300), so this is 240 at position 0 and 240 -
    // 1200 = -960 at position 1.
    float ContentLeft() { return content_.WorldRect().min.x; }

    struct DragEvent {
        bool begin;
        Vec2 at;
    };
    engine::ScrollView& view_;
    engine::RectNode& content_;
    std::vector<DragEvent> drags_;
};

TEST_F(ScrollViewTest, ReportsDragBeginAndEndAndTheContentFollowsTheFinger) {
    EXPECT_FLOAT_EQ(view_.ContentWidth(), 1800);
    EXPECT_FLOAT_EQ(view_.ViewportWidth(), 600);
    EXPECT_FLOAT_EQ(view_.NormalizedPosition(), 0);

    // The press at 200 is the reference for all the moves below: the position is the distance to
    // the left of it divided by 1200.
    Press({200, 0});
    EXPECT_FALSE(GetInput().GetPointerDown()) << "the scroll view took the press";
    MoveTo({195, 0});
    EXPECT_TRUE(drags_.empty()) << "within the drag threshold";
    MoveTo({100, 0});
    ASSERT_EQ(drags_.size(), 1u);
    EXPECT_TRUE(drags_[0].begin);
    EXPECT_EQ(drags_[0].at, At({100, 0}));
    EXPECT_TRUE(view_.Dragging());
    EXPECT_FLOAT_EQ(ContentLeft(), 240 - 100) << "follows from where the press began";
    // 200 - (-400) = 600 units from the press, half of the 1200.
    MoveTo({-400, 0});
    EXPECT_FLOAT_EQ(view_.NormalizedPosition(), 0.5f);
    // 2200 units from the press would be past the end, so the position stops at 1.
    MoveTo({-2000, 0});
    EXPECT_FLOAT_EQ(view_.NormalizedPosition(), 1.0f) << "held at the right end";
    // 300 units from the press give 0.25 although the move before was held at the end: the
    // overshoot is not carried along.
    Release({-100, 0});
    ASSERT_EQ(drags_.size(), 2u);
    EXPECT_FALSE(drags_[1].begin);
    EXPECT_EQ(drags_[1].at, At({-100, 0}));
    EXPECT_FALSE(view_.Dragging());
    EXPECT_FLOAT_EQ(view_.NormalizedPosition(), 0.25f) << "the release point counts";
    engine_.Frames(5);
    EXPECT_FLOAT_EQ(view_.NormalizedPosition(), 0.25f) << "no inertia unless asked for";
}

TEST_F(ScrollViewTest, NormalizedPositionMovesTheContentBetweenItsEnds) {
    // The full 1200 to the left brings the content's right end from 2040 to 840, the view's right
    // end.
    view_.SetNormalizedPosition(1);
    EXPECT_FLOAT_EQ(content_.WorldRect().max.x,
                    view_.Object().Get<engine::RectNode>().WorldRect().max.x);
    view_.SetNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(view_.NormalizedPosition(), 0.25f);
    EXPECT_FLOAT_EQ(ContentLeft(), 240 - 300);
    // A position below 0 is clamped, so the content does not leave the left end.
    view_.SetNormalizedPosition(-3);
    EXPECT_FLOAT_EQ(ContentLeft(), 240);
    // 400 is narrower than the 600 of the view, so there is no distance to scroll and even a
    // request for 1 reads back as 0.
    content_.SetSizeDelta({400, 300});
    view_.SetNormalizedPosition(1);
    EXPECT_FLOAT_EQ(view_.NormalizedPosition(), 0) << "a content that fits stays at the left";
}

TEST_F(ScrollViewTest, AButtonInTheContentClicksOnATapButNotWhenDragged) {
    // On the canvas centre: the content's centre lies 600 to the right of it.
    MakeButton("Item", {-600, 0}, {200, 200}, &content_.Object());
    Tap({0, 0});
    EXPECT_EQ(clicks_, std::vector<std::string>{"Item"});
    EXPECT_EQ(events_.SelectedObject()->Name(), "Item");

    // The 140 units exceed the drag threshold, so the release ends a drag and adds no click to the
    // one of the tap.
    Press({0, 0});
    MoveTo({-140, 0});
    Release();
    EXPECT_EQ(clicks_.size(), 1u);
    EXPECT_EQ(drags_.size(), 2u);
    EXPECT_EQ(events_.SelectedObject()->Name(), "Item") << "the press selected it";

    // Scrolled out of the view, it can be neither pressed nor tapped by name.
    view_.SetNormalizedPosition(1);
    // The content has moved 1200 to the left, which puts the button's centre at x = -660, far
    // outside the view's left edge at 240.
    Tap({0, 0});
    EXPECT_EQ(clicks_.size(), 1u);
    engine::FrameInput tap;
    tap.taps = {"Item"};
    // The capture has to exist before the frame that looks for the name, or it would miss the
    // message.
    test::LogCapture log(engine_->GetLog());
    engine_.Frame(tap);
    EXPECT_TRUE(log.Contains("no UI element named \"Item\""));
}

TEST_F(ScrollViewTest, APressThatMovesLessThanTheDragThresholdClicksOneThatMovesMoreDrags) {
    MakeButton("Item", {-600, 0}, {200, 200}, &content_.Object());
    constexpr float kThreshold = engine::EventSystem::kDragThreshold;
    struct Case {
        float moved;
        bool clicks;
    };
    // Just below and just above the threshold, so the test keeps its meaning if the constant
    // changes.
    for (const Case c : {Case{kThreshold * 0.9f, true}, Case{kThreshold * 1.1f, false}}) {
        // Both cases share one fixture: clicks, drags and position are put back so that the second
        // starts like the first.
        clicks_.clear();
        drags_.clear();
        view_.SetNormalizedPosition(0);
        Press({0, 0});
        MoveTo({-c.moved, 0});
        Release({-c.moved, 0});
        EXPECT_EQ(clicks_.size(), c.clicks ? 1u : 0u) << "moved " << c.moved;
        EXPECT_EQ(drags_.size(), c.clicks ? 0u : 2u) << "moved " << c.moved;
        // Once a drag begins, the content moves by the whole distance from the press; the
        // threshold is not subtracted.
        EXPECT_FLOAT_EQ(ContentLeft(), c.clicks ? 240.0f : 240.0f - c.moved) << "moved " << c.moved;
    }
}

TEST_F(ScrollViewTest, WithInertiaAReleasedContentGlidesOn) {
    view_.SetInertia(true);
    Press({200, 0});
    // Ten steps of 20 units, one per frame, give the content a steady speed to keep when released.
    for (int x = 180; x >= 0; x -= 20) {
        MoveTo({static_cast<float>(x), 0});
    }
    Release();
    float released = view_.NormalizedPosition();
    engine_.Frames(3);
    EXPECT_GT(view_.NormalizedPosition(), released);
    // Where the glide stops is left open; what counts is that ten more frames no longer change the
    // position.
    engine_.Frames(600);
    float rest = view_.NormalizedPosition();
    engine_.Frames(10);
    EXPECT_FLOAT_EQ(view_.NormalizedPosition(), rest) << "it comes to rest";
}

}  // namespace

/// A vertical view 600 high on the canvas centre over a 1800 high content, top edges together;
/// the view is drawn at twice its size, as a panel that enlarges its text does.
class VerticalScrollViewTest : public test::UiTest {
protected:
    VerticalScrollViewTest()
        : view_(Element("View", {0, 0}, {150, 300}).AddComponent<engine::ScrollView>()),
          content_(Element("Content", {}, {150, 900}, &view_.Object()).Get<engine::RectNode>()) {
        // At scale 2 the local 300 and 900 become 600 and 1800 in the world, the numbers that the
        // view's height getters are expected to return.
        view_.GetTransform().SetLocalScale({2, 2});
        // Anchors and pivot at the top middle keep the top edges together, also when a test
        // changes the content's height.
        content_.SetAnchors({0.5f, 1}, {0.5f, 1});
        content_.SetPivot({0.5f, 1});
        view_.SetAxis(engine::ScrollAxis::Vertical);
        view_.SetContent(&content_);
    }
    float ContentTop() { return content_.WorldRect().max.y; }
    float ViewTop() { return view_.GetRect().WorldRect().max.y; }

    engine::ScrollView& view_;
    engine::RectNode& content_;
};

TEST_F(VerticalScrollViewTest, DraggingUpScrollsOnAndTheContentStaysBetweenTopAndBottom) {
    EXPECT_FLOAT_EQ(view_.ContentHeight(), 1800);
    EXPECT_FLOAT_EQ(view_.ViewportHeight(), 600);
    EXPECT_FLOAT_EQ(ContentTop(), ViewTop());

    // Y points up, so a finger going from -100 to 200 pushes the content up by 300 and reveals
    // what lies below.
    Press({0, -100});
    MoveTo({0, 50});
    MoveTo({0, 200});
    EXPECT_TRUE(view_.Dragging());
    EXPECT_FLOAT_EQ(view_.NormalizedPosition(), 0.25f) << "300 of the 1200 it can scroll";
    EXPECT_FLOAT_EQ(ContentTop(), ViewTop() + 300) << "follows the finger at the view's scale";
    // 300 below the point of the press would be a position of -0.25, which is clamped to 0.
    MoveTo({0, -400});
    EXPECT_FLOAT_EQ(view_.NormalizedPosition(), 0.0f) << "held at the top";
    MoveTo({0, 2000});
    EXPECT_FLOAT_EQ(view_.NormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(content_.WorldRect().min.y, view_.GetRect().WorldRect().min.y)
        << "bottom edges together";
    Release();

    view_.SetNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(ContentTop(), ViewTop() + 600);
    // 200 at scale 2 is 400 high, less than the view's 600, so nothing is left to scroll.
    content_.SetSizeDelta({150, 200});
    view_.SetNormalizedPosition(1);
    EXPECT_FLOAT_EQ(view_.NormalizedPosition(), 0);
    EXPECT_FLOAT_EQ(ContentTop(), ViewTop()) << "a content that fits stays at the top";
}

TEST_F(VerticalScrollViewTest, WithInertiaAFlickGlidesOnUntilTheBottom) {
    view_.SetInertia(true);
    view_.SetDecelerationRate(0.9f);
    // The drag covers 500 of the 1200 units, a position of about 0.42; the remaining 700 are left
    // to the glide, which has to stop exactly at the end.
    Press({0, -250});
    for (int y = -200; y <= 250; y += 50) {
        MoveTo({0, static_cast<float>(y)});
    }
    Release();
    const float released = view_.NormalizedPosition();
    engine_.Frames(3);
    EXPECT_GT(view_.NormalizedPosition(), released);
    engine_.Frames(600);
    EXPECT_FLOAT_EQ(view_.NormalizedPosition(), 1.0f);
}
