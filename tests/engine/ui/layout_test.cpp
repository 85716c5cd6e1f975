/*
 * Checks how rectangles are worked out from anchors, pivot, position and size delta, and how
 * scale, rotation, the safe area and panel groups act on them. Most expectations are world
 * rectangles on a 1080 x 1920 canvas whose origin is its bottom left corner. Placement is read in
 * two ways: from an element, which works from its transforms, and from a layout object that keeps
 * a list of entries and brings it up to date when asked. Several tests hold the two against each
 * other, or an updated list against a complete rebuild, and the last one checks the kept list
 * through real taps.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/panel_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Rect;
using engine::Vec2;
using test::UiTest;

TEST_F(UiTest, AnchorsPivotAndSizeDeltaPlaceTheRectangleInItsParent) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected;
    };
    // Along each axis the size is the parent's length between the anchors plus the size delta, and
    // the pivot sits at its own fraction of the way between the anchors, plus the position. In the
    // last case the width is 1080 - 10 = 1070 starting at x 5, so it ends at 1075; the two y
    // anchors are equal, so the height is the plain 100.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {{490, 910}, {590, 1010}}},
        {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {{10, 20}, {110, 70}}},
        {"top right, pivot top right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 100},
         {{970, 1810}, {1070, 1910}}},
        {"pivot off the anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {100, 100},
         {{540, 860}, {640, 960}}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {{20, 20}, {1060, 1900}}},
        {"stretched sideways, height from sizeDelta",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 1},
         {0, 0},
         {0, 300},
         {{0, 660}, {1080, 960}}},
        {"stretched and moved",
         {0, 0},
         {1, 0},
         {0, 0},
         {5, 30},
         {-10, 100},
         {{5, 30}, {1075, 130}}},
    };
    for (const Case& c : cases) {
        // The element starts with no position or size, and the setters below supply all five
        // values of the case.
        auto& rect = Element(c.what, {}, {}).Get<engine::RectNode>();
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetAnchoredPosition(c.position);
        rect.SetSizeDelta(c.sizeDelta);
        EXPECT_EQ(rect.WorldRect(), c.expected) << c.what;
        // The pivot is a fraction of the rectangle: (0, 1) on 540 to 640 by 860 to 960 gives its
        // top left corner, (540, 960).
        Vec2 pivotAt =
            c.expected.min + Vec2{c.pivot.x * c.expected.Width(), c.pivot.y * c.expected.Height()};
        EXPECT_EQ(rect.GetTransform().Position(), pivotAt)
            << c.what << ": the transform sits at the pivot";
    }
}

TEST_F(UiTest, ChildrenFollowTheirParentsSizePivotAndParent) {
    auto& panel = Element("Panel", {0, 0}, {400, 200}).Get<engine::RectNode>();
    auto& fill = Element("Fill", {}, {}, &panel.Object()).Get<engine::RectNode>();
    fill.SetAnchors({0, 0}, {1, 1});
    fill.SetSizeDelta({0, 0});
    auto& corner = Element("Corner", {}, {20, 20}, &fill.Object()).Get<engine::RectNode>();
    // Both anchors at the top right put Corner's middle on that corner of Fill. Panel spans 340 to
    // 740 by 860 to 1060, so the 20 x 20 square is centred on (740, 1060).
    corner.SetAnchors({1, 1}, {1, 1});

    EXPECT_EQ(corner.WorldRect(), (Rect{{730, 1050}, {750, 1070}}));
    panel.SetSize({600, 200});
    EXPECT_EQ(fill.Size(), (Vec2{600, 200}));
    // Reads the plain transform before any rectangle of Corner is asked for, so SetSize must
    // already have carried the change down two levels. Panel is now 240 to 840 wide, which puts
    // the corner at x 840.
    EXPECT_EQ(corner.GetTransform().Position(), (Vec2{840, 1060})) << "kept current by the setters";
    // The pivot stays at the canvas centre, so Panel now starts there and reaches (1140, 1160),
    // taking Corner along.
    panel.SetPivot({0, 0});
    EXPECT_EQ(corner.WorldRect(), (Rect{{1130, 1150}, {1150, 1170}}));

    // Moved under another parent behind the layout's back.
    auto& other = Element("Other", {-300, 0}, {100, 100}).Get<engine::RectNode>();
    // SetParent belongs to the transform, not to the rectangle, so no layout setter runs. Corner
    // keeps its anchors and must find the top right of Other, (290, 1010), when it is next asked.
    corner.GetTransform().SetParent(&other.GetTransform());
    EXPECT_EQ(corner.WorldRect(), (Rect{{280, 1000}, {300, 1020}}));
}

TEST_F(UiTest, SetSizeWorksOutTheSizeDeltaForTheAnchors) {
    auto& content = Element("Content", {0, 0}, {}).Get<engine::RectNode>();
    content.SetAnchors({0, 1}, {1, 1});
    // The x anchors span the canvas and the y anchors coincide at the top, so the same setter
    // means 0 extra width but the whole height.
    content.SetSizeDelta({0, 18100});
    EXPECT_EQ(content.Size(), (Vec2{1080, 18100}));
    auto& text = Element("Text", {0, 0}, {}, &content.Object()).Get<engine::RectNode>();
    text.SetAnchors({0, 0}, {1, 1});
    text.SetSize({524, 18100});
    EXPECT_EQ(text.Size(), (Vec2{524, 18100}));
    // The setter takes the span between the anchors off the wanted size: 524 - 1080 = -556 across,
    // and 18100 - 18100 = 0 up.
    EXPECT_EQ(text.SizeDelta(), (Vec2{524 - 1080, 0}));
}

TEST_F(UiTest, ScaleGrowsTheRectangleAndItsChildrenAboutThePivot) {
    auto& item = Element("Item", {100, 0}, {200, 100}).Get<engine::RectNode>();
    auto& badge = Element("Badge", {50, 0}, {20, 20}, &item.Object()).Get<engine::RectNode>();
    // Item's pivot is at (640, 960), so doubling spreads its 200 x 100 evenly around that point.
    // Badge's offset of 50 doubles as well, to x 740, and its side becomes 40.
    item.GetTransform().SetLocalScale({2, 2});
    EXPECT_EQ(item.WorldRect(), (Rect{{440, 860}, {840, 1060}}));
    EXPECT_EQ(badge.WorldRect(), (Rect{{720, 940}, {760, 980}}));
    EXPECT_TRUE(badge.Contains({740, 960}));
    // Badge now starts at x 720, so 700 misses it, although it touched the right edge before the
    // scaling.
    EXPECT_FALSE(badge.Contains({700, 960}));
}

TEST_F(UiTest, CanvasesFitAboveTheSafeAreaInsetUnlessExempt) {
    engine::SceneObject& back = Element("Back", {}, {200, 100});
    auto& backRect = back.Get<engine::RectNode>();
    backRect.SetAnchors({0.5f, 0}, {0.5f, 0});
    backRect.SetPivot({0.5f, 0});
    backRect.SetAnchoredPosition({0, 40});
    engine::SceneObject& cover = World().CreateObject("Cover");
    // An exempt canvas keeps the whole screen, so it must come through the inset unchanged.
    cover.AddComponent<engine::Canvas>().SetSafeAreaExempt(true);

    // 1920 - 150 = 1770 of 1920 units: the layout shrinks by 1770 / 1920 and the canvas grows
    // as wide as the screen.
    constexpr float kFit = 1770.0f / 1920.0f;
    events_.SetSafeAreaBottom(150);
    const Rect canvas = canvas_.Get<engine::RectNode>().WorldRect();
    EXPECT_FLOAT_EQ(canvas.min.y, 150);
    EXPECT_FLOAT_EQ(canvas.max.y, 1920);
    EXPECT_FLOAT_EQ(canvas.min.x, 0);
    EXPECT_FLOAT_EQ(canvas.max.x, 1080);
    // The size in the canvas's own units grows as the scale shrinks: 1080 / 0.921875 is about
    // 1171.5, which fills 1080 on screen again.
    EXPECT_FLOAT_EQ(canvas_.Get<engine::RectNode>().Size().x, 1080 / kFit);
    const Rect button = backRect.WorldRect();
    // The inset is added unscaled, while the button's own offset shrinks with the canvas: 150 + 40
    // x 0.921875 = 186.875.
    EXPECT_FLOAT_EQ(button.min.y, 150 + 40 * kFit);
    EXPECT_FLOAT_EQ(button.Width(), 200 * kFit);
    EXPECT_FLOAT_EQ(button.Center().x, 540);
    EXPECT_EQ(backRect.Size(), (Vec2{200, 100})) << "its own units are kept";
    EXPECT_EQ(cover.Get<engine::RectNode>().WorldRect(), (Rect{{0, 0}, {1080, 1920}}));
    // The inset is not just applied to the canvases present when it was set; a new one has to pick
    // it up as well.
    engine::SceneObject& later = World().CreateObject("Later");
    later.AddComponent<engine::Canvas>();
    EXPECT_FLOAT_EQ(later.Get<engine::RectNode>().WorldRect().min.y, 150) << "made afterwards";

    // Removing the inset must restore the exact placement, with no rounding left over: 540 - 100 =
    // 440 across and 40 up.
    events_.SetSafeAreaBottom(0);
    EXPECT_EQ(backRect.WorldRect().min, (Vec2{440, 40}));
}

TEST_F(UiTest, TheDepthOfA3dAnchoredPositionIsKept) {
    auto& rect = Element("Deep", {0, 0}, {10, 10}).Get<engine::RectNode>();
    rect.SetAnchoredPosition3D({3, 4}, 7);
    EXPECT_EQ(rect.AnchoredPosition(), (Vec2{3, 4}));
    EXPECT_EQ(rect.AnchoredDepth(), 7);
    // The two-dimensional setter replaces x and y only and must leave the stored depth alone.
    rect.SetAnchoredPosition({5, 6});
    EXPECT_EQ(rect.AnchoredDepth(), 7);
}

TEST_F(UiTest, NestedPanelGroupsCombine) {
    engine::SceneObject& outer = Element("Outer", {0, 0}, {100, 100});
    engine::SceneObject& inner = Element("Inner", {0, 0}, {100, 100}, &outer);
    engine::SceneObject& leaf = Element("Leaf", {0, 0}, {100, 100}, &inner);
    auto& a = outer.AddComponent<engine::PanelGroup>();
    auto& b = inner.AddComponent<engine::PanelGroup>();
    a.SetAlpha(0.5f);
    b.SetAlpha(0.5f);
    a.SetInteractable(false);
    b.SetBlocksInput(false);
    // Alphas multiply along the path, 0.5 x 0.5 = 0.25. For the two flags a single false is
    // enough, whichever group it comes from.
    auto state = engine::PanelGroup::StateAt(leaf);
    EXPECT_FLOAT_EQ(state.alpha, 0.25f);
    EXPECT_FALSE(state.interactable);
    EXPECT_FALSE(state.blocksInput);
    // The inner group's settings act downwards only, so Outer itself still blocks.
    EXPECT_TRUE(engine::PanelGroup::StateAt(outer).blocksInput);
    // Alpha is held within range, so 7 is stored as 1.
    b.SetAlpha(7.0f);
    EXPECT_EQ(b.Alpha(), 1.0f);
}

TEST_F(UiTest, TheLayoutPlacesEveryElementWhereItsTransformsPutIt) {
    // Nested, scaled unevenly and rotated (at several levels), in a canvas shrunk by the safe
    // area: the layout carries each placement down, the transforms work up from the element.
    events_.SetSafeAreaBottom(150);
    engine::SceneObject& panel = Element("Panel", {-200, 300}, {500, 400});
    panel.GetTransform().SetLocalScale({1.5f, 0.5f});
    engine::SceneObject& dial = Element("Dial", {60, -40}, {200, 100}, &panel);
    dial.GetTransform().SetLocalRotation(30);
    engine::SceneObject& needle = Element("Needle", {40, 10}, {80, 10}, &dial);
    needle.GetTransform().SetLocalScale({2, 3});
    needle.GetTransform().SetLocalRotation(-75);
    engine::SceneObject& tip = Element("Tip", {20, 0}, {6, 6}, &needle);
    auto& stretched = Element("Stretched", {}, {-20, -20}, &dial).Get<engine::RectNode>();
    // Stretched over Dial with its pivot at the top left corner, so a pivot away from the middle
    // is also carried through the rotation and uneven scale.
    stretched.SetAnchors({0, 0}, {1, 1});
    stretched.SetPivot({0, 1});

    engine::UiLayout layout(World());
    const std::vector<engine::UiEntry>& entries = layout.Entries();
    // The canvas has an entry of its own, next to Panel, Dial, Needle, Tip and Stretched.
    ASSERT_EQ(entries.size(), 6u);
    for (const engine::UiEntry& entry : entries) {
        SCOPED_TRACE(entry.rect->Object().Name());
        const Rect expected = entry.rect->WorldRect();
        // The two routes multiply the same scales and rotations in a different order, so their
        // floats may differ slightly and are compared within a thousandth.
        EXPECT_NEAR(entry.world.min.x, expected.min.x, 1e-3f);
        EXPECT_NEAR(entry.world.min.y, expected.min.y, 1e-3f);
        EXPECT_NEAR(entry.world.max.x, expected.max.x, 1e-3f);
        EXPECT_NEAR(entry.world.max.y, expected.max.y, 1e-3f);
    }
    // Tip's pivot is its middle, so its centre must match its transform's position whatever the
    // rotations above it. This checks the entry without going through WorldRect, and looks it up
    // by element rather than by place in the list.
    const Vec2 tipAt = tip.GetTransform().Position();
    EXPECT_NEAR(entries[layout.IndexOf(tip.Get<engine::RectNode>())].world.Center().x, tipAt.x,
                1e-3f);
}

TEST_F(UiTest, LayingOutOnlyWhatChangedMatchesLayingOutEverything) {
    // A stretching panel with a centred stretching fill (whose transform stays put when the
    // panel grows) holding a corner badge; a scroll view whose content is clipped by it; and a
    // panel group over all of them.
    engine::SceneObject& root = Element("Root", {0, 0}, {800, 1200});
    auto& group = root.AddComponent<engine::PanelGroup>();
    auto& panel = Element("Panel", {0, 300}, {}, &root).Get<engine::RectNode>();
    panel.SetAnchors({0, 0.5f}, {1, 0.5f});
    panel.SetSizeDelta({-100, 200});
    auto& fill = Element("Fill", {}, {}, &panel.Object()).Get<engine::RectNode>();
    fill.SetAnchors({0, 0}, {1, 1});
    // Fill is 20 smaller than Panel on both axes. Panel is 800 - 100 = 700 wide and 200 high, so
    // Fill starts at 680 x 180.
    fill.SetSizeDelta({-20, -20});
    auto& badge = Element("Badge", {}, {30, 30}, &fill.Object()).Get<engine::RectNode>();
    badge.SetAnchors({1, 1}, {1, 1});
    engine::SceneObject& viewObject = Element("View", {0, -300}, {400, 200}, &root);
    auto& view = viewObject.AddComponent<engine::ScrollView>();
    auto& content = Element("Content", {0, 0}, {1200, 200}, &viewObject).Get<engine::RectNode>();
    view.SetContent(&content);
    auto& item = Element("Item", {250, 0}, {100, 100}, &content.Object()).Get<engine::RectNode>();

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up: each case starts from the tree as the previous ones left it, so
    // reordering them changes the numbers but not what is compared.
    const Case cases[] = {
        {"a stretching parent resized",
         [&] {
             // Panel goes from 700 x 200 to 500 x 260 and Fill from 680 x 180 to 480 x 240. Badge
             // hangs on Fill's corner, so it moves even though Fill's transform does not.
             panel.SetSizeDelta({-300, 260});
         }},
        {"a pivot moved",
         [&] {
             // With stretched x anchors the pivot also picks the point between them: Panel's left
             // edge moves to Root's left edge, 150 to the left, while its bottom edge rises by 130
             // to the anchor line.
             panel.SetPivot({0, 0});
         }},
        {"anchors changed",
         [&] {
             // Fill now spans half of Panel's 500 units, so its width is 250 - 20 = 230.
             fill.SetAnchors({0.5f, 0}, {1, 1});
         }},
        {"a group faded and disabled",
         [&] {
             // No rectangle moves here; the update has to pass new group values down to the
             // elements below Root.
             group.SetAlpha(0.5f);
             group.SetInteractable(false);
         }},
        {"content scrolled",
         [&] {
             // Item goes 350 to the left with the content, while the view that clips it stays
             // where it is.
             content.SetAnchoredPosition({-350, 0});
         }},
        {"a scroll view moved over its content",
         [&] {
             // Here the clip and the content move together, so the elements inside need both
             // brought up to date.
             viewObject.Get<engine::RectNode>().SetAnchoredPosition({100, -300});
         }},
        {"an ancestor scaled by its transform",
         [&] {
             // This goes through the transform and not a rectangle setter, and it affects
             // everything below Root.
             root.GetTransform().SetLocalScale({0.5f, 0.75f});
         }},
        {"a transform moved behind the setters' back",
         [&] {
             item.GetTransform().SetLocalPosition({-100, 40});
         }},
        {"the safe area raised", [&] { events_.SetSafeAreaBottom(120); }},
    };
    engine::UiLayout kept(World());
    // The first call builds the whole list. Without it the first case would be a full layout
    // compared with another full layout.
    kept.Entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An unchanged structure revision after the change shows that no element was added,
        // removed or moved to another parent, which would call for a new list instead of an
        // update.
        const std::uint64_t structure = World().UiStructureRevision();
        const std::uint64_t pass = kept.Pass();
        c.change();
        ASSERT_EQ(World().UiStructureRevision(), structure) << "the elements stay the same";
        // This has to be a copy: the next call to Entries brings the kept list up to date again,
        // and a reference would compare the result with itself.
        const std::vector<engine::UiEntry> partial = kept.Entries();
        // A higher pass number proves that the change was noticed and not answered from the old
        // list.
        EXPECT_GT(kept.Pass(), pass);
        World().UiChanged();  // everything again, from the top
        const std::vector<engine::UiEntry>& full = kept.Entries();
        ASSERT_EQ(partial.size(), full.size());
        for (std::size_t i = 0; i < full.size(); ++i) {
            SCOPED_TRACE(full[i].rect->Object().Name());
            EXPECT_EQ(partial[i].rect, full[i].rect);
            EXPECT_EQ(partial[i].world, full[i].world);
            EXPECT_EQ(partial[i].clip, full[i].clip);
            EXPECT_EQ(partial[i].group.alpha, full[i].group.alpha);
            EXPECT_EQ(partial[i].group.interactable, full[i].group.interactable);
            EXPECT_EQ(partial[i].group.blocksInput, full[i].group.blocksInput);
        }
    }
    // Both lists could agree and still miss the fade, so one value is checked outright: Badge,
    // three levels below Root, has the alpha of 0.5 set on the group there.
    EXPECT_EQ(kept.Entries()[kept.IndexOf(badge)].group.alpha, 0.5f);
}

}  // namespace

// The layout is kept between frames; every kind of change that moves, shows or hides an element
// must be seen by the next press, made between two frames that both route the pointer.
/// The UI fixture on its own, for tests that build one for each case.
struct Ui : UiTest {
    // The test base class leaves TestBody pure virtual, so a fixture made by hand needs a body to
    // be instantiated. Such an object gets just its constructor and destructor; the framework does
    // not call SetUp or TearDown on it.
    void TestBody() override {}
    using UiTest::clicks_;
    using UiTest::Element;
    using UiTest::engine_;
    using UiTest::MakeButton;
    using UiTest::Tap;
    using UiTest::World;
};

TEST(UiLayoutTest, TheKeptLayoutFollowsEveryKindOfChange) {
    struct Case {
        const char* what;
        // Builds around a 100 x 100 button at the centre (named "B"); returns the change.
        std::function<std::function<void()>(Ui&, engine::SceneObject& button)> setUp;
        // Chosen so that the layouts before and after the change give different results for a
        // press here.
        Vec2 pressAt;  // from the canvas centre, after the change
        bool clicks;
    };
    // The cover is four times as wide as the button and made later, so it takes a tap at the
    // centre.
    auto cover = [](Ui& ui) -> engine::SceneObject& {
        engine::SceneObject& over = ui.Element("Cover", {0, 0}, {400, 400});
        over.AddComponent<engine::Image>();
        return over;
    };
    const Case cases[] = {
        {"a parent's scale",
         [](Ui& ui, engine::SceneObject& button) -> std::function<void()> {
             engine::SceneObject& holder = ui.Element("Holder", {0, 0}, {1000, 1000});
             button.GetTransform().SetParent(&holder.GetTransform());
             button.Get<engine::RectNode>().SetAnchoredPosition({200, 0});
             // Doubling the holder moves the button from x 200 to 400 and makes it 200 wide, so
             // 400 hits it afterwards. Before, it ended at 250.
             return [&holder] { holder.GetTransform().SetLocalScale({2, 2}); };
         },
         {400, 0},
         true},
        {"a new parent",
         [](Ui& ui, engine::SceneObject& button) -> std::function<void()> {
             engine::SceneObject& side = ui.Element("Side", {300, 0}, {200, 200});
             // The button keeps its zero offset and lands on Side's centre at x 300; its old place
             // reached only to 50.
             return [&button, &side] { button.GetTransform().SetParent(&side.GetTransform()); };
         },
         {300, 0},
         true},
        {"a new parent that is hidden",
         [](Ui& ui, engine::SceneObject& button) -> std::function<void()> {
             engine::SceneObject& hidden = ui.Element("Hidden", {0, 0}, {200, 200});
             hidden.SetActive(false);
             // The button stays at the same spot and active itself, so an inactive new parent is
             // the sole reason for the missing click.
             return [&button, &hidden] { button.GetTransform().SetParent(&hidden.GetTransform()); };
         },
         {0, 0},
         false},
        {"a cover deactivated",
         [cover](Ui& ui, engine::SceneObject&) -> std::function<void()> {
             engine::SceneObject& over = cover(ui);
             return [&over] { over.SetActive(false); };
         },
         {0, 0},
         true},
        {"a cover that lets input through",
         [cover](Ui& ui, engine::SceneObject&) -> std::function<void()> {
             auto& group = cover(ui).AddComponent<engine::PanelGroup>();
             // The image on the cover remains a pointer target, so the group's flag alone has to
             // open the way.
             return [&group] { group.SetBlocksInput(false); };
         },
         {0, 0},
         true},
        {"a cover destroyed",
         [cover](Ui& ui, engine::SceneObject&) -> std::function<void()> {
             engine::SceneObject& over = cover(ui);
             return [&ui, &over] { ui.World().Destroy(over); };
         },
         {0, 0},
         true},
        {"a cover added",
         [cover](Ui& ui, engine::SceneObject&) -> std::function<void()> {
             // The cover is built by the change itself and not during the setup, so the kept
             // layout has to take in an element it has not seen.
             return [&ui, cover] { cover(ui); };
         },
         {0, 0},
         false},
        {"a group made non-interactable",
         [](UiTest&, engine::SceneObject& button) -> std::function<void()> {
             // The group sits on the button's own object, so it must count for the element that
             // carries it and not just for its children.
             auto& group = button.AddComponent<engine::PanelGroup>();
             return [&group] { group.SetInteractable(false); };
         },
         {0, 0},
         false},
        {"a canvas sorted over the button's",
         [](Ui& ui, engine::SceneObject&) -> std::function<void()> {
             engine::SceneObject& top = ui.World().CreateObject("Top");
             auto& canvas = top.AddComponent<engine::Canvas>();
             canvas.SetSortOrder(-1);
             engine::SceneObject& over = ui.World().CreateObject("Over", &top.GetTransform());
             over.AddComponent<engine::Image>();
             over.Get<engine::RectNode>().SetSizeDelta({400, 400});
             // No rectangle, parent or visibility changes; the upper canvas merely moves from
             // below the button's to above it, so the kept order of the entries has to follow.
             return [&canvas] { canvas.SetSortOrder(1); };
         },
         {0, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case keeps its covers, parents and clicks out of the next one.
        Ui ui;
        engine::SceneObject& button = ui.MakeButton("B", {0, 0}, {100, 100}).Object();
        std::function<void()> change = c.setUp(ui, button);
        // This frame makes the event system lay out the old state. Without it the layout would
        // first be built after the change, and a case could pass with a stale list undetected.
        ui.engine_.Frames(1);
        change();
        ui.engine_.Frames(1);
        ui.Tap(c.pressAt);
        // The click list started empty, so one tap gives exactly one entry, or none where the
        // button is covered, hidden or disabled.
        EXPECT_EQ(ui.clicks_.size(), c.clicks ? 1u : 0u);
    }
}
