/*
 * Checks the helper functions that read and change scene objects: finding or adding components,
 * anchored positions, transforms, visibility and click listeners. Many helpers accept either an
 * object or its transform, and the tests mix both forms. Where a needed component is missing, the
 * position and click helpers report it in the engine log and carry on, so those cases are checked
 * through a log capture.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/scene_object_extension.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/common/ui_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using Ext = SceneObjectExtension;

class SceneObjectExtensionTest : public test::UiTest {};

// Compared as a whole line, so the object under test must be named "Plain". The text says "Get"
// for the setters too.
const char* kNoRect = "Get The Plain anchoredPosition is error .the RectTransform is null";

TEST_F(SceneObjectExtensionTest, GetAddsWhatIsMissingOnceAndGetChildNeverAdds) {
    SceneObject& object = host.World().CreateObject("Plain");
    SceneObject& child = host.World().CreateObject("Child", &object.GetTransform());
    EXPECT_EQ(Ext::GetChild<engine::Text>(object), nullptr);
    EXPECT_EQ(object.GetComponent<engine::Text>(), nullptr) << "GetChild adds nothing";

    // With an index, Get works on that child, so the Text ends up on Child and not on the object
    // passed in. Without an index, as in the call on the child's transform, it works on the node
    // itself.
    engine::Text& added = Ext::Get<engine::Text>(object, 0);
    EXPECT_EQ(child.GetComponent<engine::Text>(), &added);
    EXPECT_EQ(&Ext::Get<engine::Text>(child.GetTransform()), &added) << "the same one again";
    EXPECT_EQ(Ext::GetChild<engine::Text>(object), &added);
}

TEST_F(SceneObjectExtensionTest, AnchoredPositionsWithAndWithoutARectangle) {
    engine::RectNode& rect = Element("Label", canvas, {10.0f, 20.0f});
    engine::Transform& node = rect.GetTransform();
    EXPECT_EQ(Ext::GetAnchorPosition(rect.Object()), (Vec2{10.0f, 20.0f}));
    EXPECT_EQ(Ext::GetAnchorPosition3D(node), (Vec3{10.0f, 20.0f, 0.0f}));

    // The 3D form splits its argument: x and y become the anchored position and z the depth, here
    // 7.
    Ext::SetAnchorPosition3D(node, {1.0f, 2.0f, 7.0f});
    EXPECT_EQ(rect.AnchoredPosition(), (Vec2{1.0f, 2.0f}));
    EXPECT_EQ(rect.AnchoredDepth(), 7.0f);
    Ext::SetAnchorPosition(node, {3.0f, 4.0f});
    EXPECT_EQ(rect.AnchoredPosition(), (Vec2{3.0f, 4.0f}));
    EXPECT_EQ(rect.AnchoredDepth(), 7.0f) << "the 2D form leaves the depth";

    SceneObject& plain = host.World().CreateObject("Plain");
    test::LogCapture log(host->GetLog());
    // Without a RectNode the getters return zero vectors and the setter has no effect. Two getters
    // and one setter make the three expected reports.
    EXPECT_EQ(Ext::GetAnchoredPosition(plain.GetTransform()), (Vec2{}));
    EXPECT_EQ(Ext::GetAnchorPosition3D(plain.GetTransform()), (Vec3{}));
    Ext::SetAnchorPosition(plain, {5.0f, 5.0f});
    int reports = 0;
    for (const auto& line : log.Lines()) {
        reports += line.message == kNoRect ? 1 : 0;
    }
    EXPECT_EQ(reports, 3) << "once per call, getters and setters alike";
    EXPECT_EQ(plain.GetComponent<engine::RectNode>(), nullptr) << "nothing is added";
}

TEST_F(SceneObjectExtensionTest, TransformSettersChangeOnlyWhatTheyAreAskedTo) {
    SceneObject& parent = host.World().CreateObject("Parent");
    parent.GetTransform().SetLocalRotation(30.0f);
    SceneObject& object = host.World().CreateObject("Object", &parent.GetTransform());
    engine::Transform& t = object.GetTransform();
    t.SetLocalPosition({1.0f, 2.0f});
    t.SetLocalRotation(10.0f);
    t.SetLocalScale({3.0f, 3.0f});

    // With all three flags false the values passed in are ignored. In the next call the middle
    // flag alone is true, so the rotation becomes 45 while position and scale keep their old
    // values.
    Ext::SetSceneObjectTransform(object, {9.0f, 9.0f, 9.0f}, 45.0f, {2.0f, 2.0f, 1.0f}, false,
                                 false, false);
    EXPECT_EQ(t.LocalPosition(), (Vec2{1.0f, 2.0f}));
    EXPECT_EQ(t.LocalRotation(), 10.0f);
    Ext::SetSceneObjectTransform(object, {9.0f, 9.0f, 9.0f}, 45.0f, {2.0f, 2.0f, 1.0f}, false, true,
                                 false);
    EXPECT_EQ(t.LocalPosition(), (Vec2{1.0f, 2.0f}));
    EXPECT_EQ(t.LocalRotation(), 45.0f);
    EXPECT_EQ(t.LocalScale(), (Vec2{3.0f, 3.0f}));

    // Sets the world rotation: under a parent turned by 30, a world value of 50 leaves 50 - 30 =
    // 20 as the local one.
    Ext::SetSceneObjectRotation(object, 50.0f);
    EXPECT_FLOAT_EQ(t.Rotation(), 50.0f);
    EXPECT_FLOAT_EQ(t.LocalRotation(), 20.0f) << "the world rotation is what is set";

    Ext::Reset(t);
    EXPECT_EQ(t.LocalPosition(), (Vec2{}));
    EXPECT_EQ(t.LocalRotation(), 0.0f);
    EXPECT_EQ(t.LocalScale(), (Vec2{1.0f, 1.0f}));
}

TEST_F(SceneObjectExtensionTest, ShowAndHideTouchOnlyTheOwnFlag) {
    SceneObject& parent = host.World().CreateObject("Parent");
    SceneObject& object = host.World().CreateObject("Object", &parent.GetTransform());
    // With the parent off, Show can turn on the object's own flag while the object stays inactive
    // in the hierarchy; Show must not switch the parent on to change that.
    parent.SetActive(false);
    Ext::Show(object);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_FALSE(object.ActiveInHierarchy());
    Ext::Hide(object.GetTransform());
    EXPECT_FALSE(object.ActiveSelf());
    Ext::Hide(object);
    EXPECT_FALSE(object.ActiveSelf());
    Ext::Show(object.GetTransform());
    EXPECT_TRUE(object.ActiveSelf());
}

TEST_F(SceneObjectExtensionTest, OnClickAddsAListenerPerCallAndNeedsAButton) {
    SceneObject& object = Element("Plain", canvas).Object();
    test::LogCapture log(host->GetLog());
    // There is no button yet, so the listener is dropped, not saved for later: the count is 2, not
    // 3, after the button is added.
    Ext::OnClick(object, [] {});
    EXPECT_TRUE(log.Contains("OnClick: Plain has no button"));

    auto& button = object.AddComponent<engine::Button>();
    std::string clicked;
    Ext::OnClick(object, [&] { clicked += "a"; });
    Ext::OnClick(object, [&](SceneObject& self) { clicked += self.Name(); });
    EXPECT_EQ(button.ClickListenerCount(), 2);
    // The click is played over two frames, a tap on the object by name and then a pointer-up, and
    // the result is read after both. The listeners run in the order added, giving "a" and then the
    // name "Plain".
    engine::FrameInput tap;
    tap.taps.push_back("Plain");
    host.Frame(tap);
    engine::FrameInput release;
    release.events.push_back({engine::InputEvent::Type::PointerUp, std::nullopt});
    host.Frame(release);
    EXPECT_EQ(clicked, "aPlain");
}

}  // namespace
