#pragma once
// What a tween does: which UI value it moves (a RectNode's anchored position, or only its y; the
// alpha of a Text or an Image), to what, over how many seconds, along which easing (out-quad
// unless told otherwise), and what runs when it completes. A Tween is a description; the
// TweenSystem plays it. It starts from the value its target has when it begins, so a step of a
// Sequence starts where the steps before it left things.

#include <functional>
#include <vector>

#include "engine/scene/math.h"
#include "engine/tween/ease.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_node.h"

namespace engine {

class Tween {
public:
    static Tween AnchorPosition(RectNode& target, Vec2 to, float seconds);
    static Tween AnchorY(RectNode& target, float to, float seconds);
    static Tween Alpha(Graphic& target, float to, float seconds);

    Tween& SetEase(Ease ease) {
        ease_ = ease;
        return *this;
    }
    /// Runs when the tween reaches its end value; not when it is killed or its target dies.
    Tween& OnComplete(std::function<void()> done) {
        onComplete_ = std::move(done);
        return *this;
    }
    float Duration() const { return seconds_; }
    Ease GetEase() const { return ease_; }

private:
    friend class TweenSystem;
    enum class Property { AnchorPosition, AnchorY, Alpha };
    Tween(Property property, RectNode* rect, Graphic* graphic, Vec2 to, float seconds)
        : property_(property), rect_(rect), graphic_(graphic), to_(to), seconds_(seconds) {}

    bool TargetAlive() const { return rect_ || graphic_; }
    bool Targets(const UiComponent& target) const {
        return rect_.Refers(&target) || graphic_.Refers(&target);
    }
    /// Takes the target's current value as the start.
    void Begin();
    void Apply(float progress);

    Property property_;
    UiHandle<RectNode> rect_;
    UiHandle<Graphic> graphic_;
    Vec2 from_;
    Vec2 to_;  // Alpha: x
    float seconds_;
    Ease ease_ = Ease::OutQuad;
    std::function<void()> onComplete_;
};

/// Tweens that run one after another: each step begins as the one before completes, within the
/// same frame, with the time that was left over. Each step's own completion runs, then, after the
/// last, the sequence's.
class Sequence {
public:
    Sequence& Then(Tween tween) {
        steps_.push_back(std::move(tween));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> done) {
        onComplete_ = std::move(done);
        return *this;
    }

private:
    friend class TweenSystem;
    std::vector<Tween> steps_;
    std::function<void()> onComplete_;
};

}  // namespace engine
