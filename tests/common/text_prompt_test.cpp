// The prompt and where it rises from: an element's place in the canvas "Canvas".

#include <gtest/gtest.h>

#include <cmath>

#include "common/text_prompt.h"
#include "common/ui_rect_tool.h"
#include "engine/ui/text.h"
#include "tests/common/ui_fixture.h"

namespace {

using engine::Vec2;

// Puts a prompt in the fixture's world with two elements far apart to show messages at. The
// members are initialised before the constructor body runs, so both elements exist before the
// prompt is made.
class TextPromptTest : public test::UiTest {
protected:
    TextPromptTest() {
        engine::Transform& node = TextPrompt::CreateText(host.World());
        rect = node.Object().GetComponent<engine::RectNode>();
        text = node.Object().GetComponent<engine::Text>();
        prompt = &node.Object().AddComponent<TextPrompt>();
        // Gives the new component one frame before a test looks at it.
        host.Frames(1);
    }
    /// Runs `seconds` of frames of 1/60 s.
    void Seconds(float seconds) { host.Frames(static_cast<int>(std::lround(seconds * 60.0f))); }

    engine::RectNode& left = Element("Left", canvas, {-300.0f, 200.0f});
    engine::RectNode& right = Element("Right", canvas, {250.0f, -400.0f});
    engine::RectNode* rect = nullptr;
    engine::Text* text = nullptr;
    TextPrompt* prompt = nullptr;
};

TEST_F(TextPromptTest, ElementsAreFoundInTheCanvasCoordinates) {
    engine::RectNode& nested = Element("Nested", left.Object(), {20.0f, 10.0f});
    host.Frames(1);
    EXPECT_EQ(UiRectTool::ChildToCanvasCoord(left.GetTransform()), (Vec2{-300.0f, 200.0f}));
    // Offsets add up through the parents: -300 + 20 = -280 and 200 + 10 = 210.
    EXPECT_EQ(UiRectTool::ChildToCanvasCoord(nested.GetTransform()), (Vec2{-280.0f, 210.0f}));

    test::LogCapture log(host->GetLog());
    EXPECT_EQ(UiRectTool::MousePointToCanvasPoint(nested.GetTransform()), (Vec2{-280.0f, 210.0f}));
    EXPECT_TRUE(log.Contains("(20.0, 10.0)")) << "the element's own anchored position";

    engine::SceneObject& world = host.World().CreateObject("NotUi");
    EXPECT_EQ(UiRectTool::ChildToCanvasCoord(world.GetTransform()), (Vec2{}));
    EXPECT_TRUE(log.Contains("UiRectTool: NotUi has no place"));
}

TEST_F(TextPromptTest, AMessageRisesFadesAndParks) {
    EXPECT_EQ(prompt, TextPrompt::Instance);
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{0.0f, -10000.0f})) << "parked before any message";
    EXPECT_EQ(rect->GetTransform().Parent(), &canvas.GetTransform());

    prompt->ShowText(&left.GetTransform(), "金币不足！");
    EXPECT_EQ(text->GetText(), "金币不足！");
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{-300.0f, 200.0f}));
    // Half a second in, the text has moved up but is still fully opaque, so the fade starts later
    // than the rise.
    Seconds(0.5f);
    EXPECT_NEAR(text->Alpha(), 1.0f, 1e-4f);
    EXPECT_GT(rect->AnchoredPosition().y, 200.0f);
    Seconds(1.5f);
    EXPECT_NEAR(text->Alpha(), 0.0f, 1e-4f);
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{0.0f, 0.0f})) << "parked at the centre after 2 s";
}

TEST_F(TextPromptTest, ANewMessageCutsTheRunningOneShort) {
    prompt->ShowText(&left.GetTransform(), "first");
    Seconds(0.3f);
    prompt->ShowText(&right.GetTransform(), "second");
    EXPECT_EQ(text->GetText(), "second");
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{250.0f, -400.0f})) << "moved at once";
    // By now 2.1 s have passed since the first message, beyond its 2 s, but only 1.8 s since the
    // second. A leftover end of the first would have put y at 0 and cleared the way for a wrong
    // park, so the centre is ruled out by the next check on time: 0.3 s more brings the second to
    // 2.1 s and parks it.
    Seconds(1.8f);
    EXPECT_GT(rect->AnchoredPosition().y, -400.0f)
        << "the first message's end (parking at 0, 0) never came";
    Seconds(0.3f);
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{0.0f, 0.0f}));
}

TEST_F(TextPromptTest, WithoutAnElementTheMessageShowsWhereThePromptIs) {
    // A place that is neither the element positions nor either parking spot, so a prompt that
    // moved would be noticed.
    rect->SetAnchoredPosition({40.0f, 60.0f});
    prompt->ShowText(nullptr, "hi");
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{40.0f, 60.0f}));
}

}  // namespace
