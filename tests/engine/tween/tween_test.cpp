/*
 * Checks the easing curves directly, then runs tweens through a real engine in frames of 1/60 s.
 * The fixture supplies an engine with a tween system and a text on a canvas. A test plays tweens,
 * runs frames and reads the values back from the targets. Completion callbacks write names into a
 * shared journal, so its contents show which tweens ended and in what order. Values move only when
 * frames run, so the tests count frames to land exactly on a start or an end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::Vec2;
using Strings = std::vector<std::string>;

TEST(EaseTest, CurvesRunFromZeroToOne) {
    struct Case {
        Ease ease;
        float half;
    };
    // The value at half time follows from the curve: in-quad gives 0.5 squared, 0.25, and out-quad
    // mirrors it to 0.75. The in-out curves pass through 0.5 by symmetry, as the linear one does.
    const Case cases[] = {{Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},
                          {Ease::OutQuad, 0.75f},  {Ease::InOutQuad, 0.5f},
                          {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f},
                          {Ease::InOutCubic, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 0.5f), c.half);
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 3.0f), 1.0f) << "clamped";
    }
}

/// A tween system and a text element (with its rectangle) to animate.
class TweenTest : public ::testing::Test {
protected:
    TweenTest()
        : tweens_(engine_->AddSystem(std::make_unique<engine::TweenSystem>(*engine_))),
          text_(MakeText("Tip")),
          rect_(text_.GetRect()) {}

    // The first call creates the canvas and later calls share it. The constructor already calls
    // this while it initialises text_.
    engine::Text& MakeText(const std::string& name) {
        if (!canvas_) {
            canvas_ = &engine_.World().CreateObject("Canvas");
            canvas_->AddComponent<engine::Canvas>();
        }
        return engine_.World()
            .CreateObject(name, &canvas_->GetTransform())
            .AddComponent<engine::Text>();
    }
    /// Runs frames of 1/60 s for this many seconds.
    void Seconds(double seconds) { engine_.Frames(static_cast<int>(std::lround(seconds * 60))); }
    // The callback holds a pointer to the fixture and appends to its journal each time it runs.
    std::function<void()> Note(std::string what) {
        return [this, what = std::move(what)] { journal_.push_back(what); };
    }

    // The order of these fields matters, because members are initialised as declared: text_ is
    // made by MakeText, which needs engine_ and canvas_ ready, and rect_ is taken from text_.
    test::TestEngine engine_;
    engine::SceneObject* canvas_ = nullptr;
    engine::TweenSystem& tweens_;
    engine::Text& text_;
    engine::RectNode& rect_;
    Strings journal_;
};

TEST_F(TweenTest, PositionAndAlphaEaseToTheirEndValues) {
    rect_.SetAnchoredPosition({10, 20});
    tweens_.Play(Tween::AnchorPosition(rect_, {110, 220}, 1.0f).OnComplete(Note("moved")));
    tweens_.Play(Tween::Alpha(text_, 0.0f, 1.0f).SetEase(Ease::Linear));
    Seconds(0.5);
    // Halfway through, out-quad is at 0.75, so x has covered 75 of its 100 units and stands at 85.
    // The tween starts from the position the rectangle had.
    EXPECT_NEAR(rect_.AnchoredPosition().x, 10 + 100 * 0.75f, 1e-3) << "out-quad by default";
    EXPECT_NEAR(text_.Alpha(), 0.5f, 1e-3);
    EXPECT_TRUE(journal_.empty());
    Seconds(0.5);
    EXPECT_EQ(rect_.AnchoredPosition(), (Vec2{110, 220}));
    EXPECT_EQ(text_.Alpha(), 0.0f);
    EXPECT_EQ(journal_, Strings{"moved"});
    EXPECT_EQ(tweens_.PlayingCount(), 0);
}

TEST_F(TweenTest, AnchorYLeavesXToOthers) {
    rect_.SetAnchoredPosition({0, 400});
    tweens_.Play(Tween::AnchorY(rect_, 750, 1.5f));
    Seconds(0.5);
    // Something else moves x while the tween is running. The final -30 shows that the tween writes
    // y alone and does not restore an x it saw at the start.
    rect_.SetAnchoredPosition({-30, rect_.AnchoredPosition().y});
    Seconds(1.0);
    EXPECT_EQ(rect_.AnchoredPosition(), (Vec2{-30, 750}));
}

TEST_F(TweenTest, KillingStopsWithoutCompleting) {
    rect_.SetAnchoredPosition({0, 0});
    engine::TweenId move = tweens_.Play(Tween::AnchorY(rect_, 200, 2.0f).OnComplete(Note("move")));
    tweens_.Play(Sequence{}
                     .Then(Tween::Alpha(text_, 1.0f, 0.5f).OnComplete(Note("shown")))
                     .Then(Tween::Alpha(text_, 0.0f, 1.5f).OnComplete(Note("faded")))
                     .OnComplete(Note("sequence")));
    engine::Text& other = MakeText("Other");
    tweens_.Play(Tween::Alpha(other, 0.0f, 1.0f).OnComplete(Note("other")));
    // At 0.6 s the first step, 0.5 s long, has ended and noted itself, while the second step and
    // the move are still under way.
    Seconds(0.6);
    EXPECT_TRUE(tweens_.IsPlaying(move));
    float y = rect_.AnchoredPosition().y;
    float alpha = text_.Alpha();

    // Killing by target stops whatever animates it: the move for the rectangle, and the whole
    // sequence for the text. The other text is left alone and finishes.
    tweens_.Kill(rect_);
    tweens_.Kill(text_);
    EXPECT_FALSE(tweens_.IsPlaying(move));
    Seconds(3);
    EXPECT_EQ(rect_.AnchoredPosition().y, y);
    EXPECT_EQ(text_.Alpha(), alpha);
    EXPECT_EQ(journal_, (Strings{"shown", "other"})) << "only what ended before the kill";
}

TEST_F(TweenTest, ASequenceRunsInOrderAndHandsOverLeftoverTime) {
    text_.SetAlpha(0.2f);
    tweens_.Play(Sequence{}
                     .Then(Tween::Alpha(text_, 1.0f, 0.5f).OnComplete(Note("up")))
                     .Then(Tween::Alpha(text_, 0.0f, 1.5f).OnComplete(Note("down")))
                     .OnComplete(Note("done")));
    Seconds(0.5);
    EXPECT_EQ(journal_, Strings{"up"});
    EXPECT_NEAR(text_.Alpha(), 1.0f, 1e-4) << "the second step starts where the first ended";
    // 30 frames have run, so 89 more make 119, one short of the 120 that fill 2 s. Time lost at
    // the handover between steps would push the end past the next frame.
    engine_.Frames(89);
    EXPECT_EQ(journal_, Strings{"up"});
    engine_.Frames(1);
    EXPECT_EQ(journal_, (Strings{"up", "down", "done"})) << "exactly 2 s in";
    EXPECT_EQ(text_.Alpha(), 0.0f);
}

TEST_F(TweenTest, TweensPlayedFromACompletionStartInTheNextFrame) {
    text_.SetAlpha(0.0f);
    tweens_.Play(Tween::Alpha(text_, 1.0f, 0.5f).OnComplete([this] {
        tweens_.Play(
            Tween::Alpha(text_, 0.0f, 1.5f).SetEase(Ease::Linear).OnComplete(Note("faded")));
        // The tween that is just completing still counts while its callback runs, hence two.
        EXPECT_EQ(tweens_.PlayingCount(), 2) << "counted at once";
    }));
    Seconds(0.5);
    EXPECT_EQ(text_.Alpha(), 1.0f);
    engine_.Frames(1);
    // One frame is 1/90 of 1.5 s, so the linear fade has taken exactly one step. Had it started in
    // the frame that completed the first tween, it would be a step further.
    EXPECT_NEAR(text_.Alpha(), 1.0f - 1.0f / 90, 1e-4);
    Seconds(1.5);
    EXPECT_EQ(journal_, Strings{"faded"});
}

TEST_F(TweenTest, ScaledTweensFreezeAtTimeScaleZeroAndRealOnesDoNot) {
    engine::Text& real = MakeText("Real");
    tweens_.Play(Tween::Alpha(text_, 0.0f, 1.0f));
    tweens_.Play(Tween::Alpha(real, 0.0f, 1.0f), engine::TweenTime::Real);
    engine_->GetTime().SetTimeScale(0.0f);
    Seconds(2);
    EXPECT_EQ(text_.Alpha(), 1.0f);
    EXPECT_EQ(real.Alpha(), 0.0f);
    // At double speed, half a second of frames is worth the full second that the frozen tween
    // still needs.
    engine_->GetTime().SetTimeScale(2.0f);
    Seconds(0.5);
    EXPECT_EQ(text_.Alpha(), 0.0f);
}

TEST_F(TweenTest, ATweenOfADestroyedTargetEndsSilently) {
    engine::Text& doomed = MakeText("Doomed");
    tweens_.Play(Sequence{}
                     .Then(Tween::Alpha(text_, 0.0f, 0.1f))
                     .Then(Tween::Alpha(doomed, 0.0f, 1.0f).OnComplete(Note("step")))
                     .OnComplete(Note("sequence")));
    tweens_.Play(Tween::AnchorPosition(doomed.GetRect(), {5, 5}, 1.0f).OnComplete(Note("move")));
    // Ten frames are about 0.17 s, past the first step of 0.1 s, so the sequence is already
    // animating the doomed text when it is destroyed.
    engine_.Frames(10);
    engine_.World().Destroy(doomed.Object());
    Seconds(2);
    EXPECT_TRUE(journal_.empty());
    EXPECT_EQ(tweens_.PlayingCount(), 0);
}

TEST_F(TweenTest, ABadDurationIsReportedAndPlayedAsZero) {
    test::LogCapture log(engine_->GetLog());
    tweens_.Play(Tween::Alpha(text_, 0.0f, -1.0f).OnComplete(Note("done")));
    // The report comes from Play itself, before any frame has run. The tween then reaches its end
    // value and completes in the next frame.
    EXPECT_TRUE(log.Contains("played as 0"));
    engine_.Frames(1);
    EXPECT_EQ(text_.Alpha(), 0.0f);
    EXPECT_EQ(journal_, Strings{"done"});
}

}  // namespace
