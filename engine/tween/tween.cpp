/*
 * Describes a change to one UI value and writes it: each factory fills one of the two handles and
 * packs the end value into a Vec2, Begin reads the start value and Apply blends between the two.
 * Begin has to run before Apply, which otherwise blends from an unset start.
 */
#include "engine/tween/tween.h"

namespace engine {

Tween Tween::AnchorPosition(RectNode& target, Vec2 to, float seconds) {
    return Tween(Property::AnchorPosition, &target, nullptr, to, seconds);
}

Tween Tween::AnchorY(RectNode& target, float to, float seconds) {
    return Tween(Property::AnchorY, &target, nullptr, {0.0f, to}, seconds);
}

Tween Tween::Alpha(Graphic& target, float to, float seconds) {
    return Tween(Property::Alpha, nullptr, &target, {to, 0.0f}, seconds);
}

void Tween::Begin() {
    if (RectNode* rect = rect_.Get()) {
        from_ = rect->AnchoredPosition();
    } else if (Graphic* graphic = graphic_.Get()) {
        from_ = {graphic->Alpha(), 0.0f};
    }
}

void Tween::Apply(float progress) {
    switch (property_) {
        case Property::AnchorPosition:
            if (RectNode* rect = rect_.Get()) {
                rect->SetAnchoredPosition(Lerp(from_, to_, progress));
            }
            break;
        case Property::AnchorY:
            if (RectNode* rect = rect_.Get()) {
                // x is read again at each step, so something else may move the node sideways
                // meanwhile.
                rect->SetAnchoredPosition(
                    {rect->AnchoredPosition().x, Lerp(from_.y, to_.y, progress)});
            }
            break;
        case Property::Alpha:
            if (Graphic* graphic = graphic_.Get()) {
                graphic->SetAlpha(Lerp(from_.x, to_.x, progress));
            }
            break;
    }
}

}  // namespace engine
