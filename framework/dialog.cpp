/*
 * Brings a dialog on and off screen by tweening its card and shade. With a stack, Close goes there
 * first, and the stack calls AnimateOut once it has taken the dialog off its list; without one,
 * Close calls AnimateOut directly. The first AnimateIn records the card's place and the shade's
 * alpha, which later showings return to.
 */
#include "framework/dialog.h"

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"
#include "framework/dialog_stack.h"

namespace framework {

namespace {
/// How far below its place the card starts: out of sight for a card anywhere on the canvas.
constexpr float kSlide = 1920.0f;
}  // namespace

void Dialog::Start() {
    if (closeButton) {
        closeButton->AddClickListener([this] { Close(); });
    }
}

void Dialog::OnDestroy() {
    if (stack_) {
        stack_->Forget(*this);
    }
}

void Dialog::Close() {
    if (stack_) {
        stack_->Close(*this);
    } else {
        AnimateOut();
    }
}

void Dialog::StopAnimation(engine::TweenSystem& tweens) {
    if (card) {
        tweens.Kill(*card);
    }
    if (shade) {
        tweens.Kill(*shade);
    }
}

void Dialog::AnimateIn() {
    showing_ = true;
    Object().SetActive(true);
    // Undoes what AnimateOut switched off; without this a dialog shown a second time would take no
    // presses.
    if (auto* group = Object().GetComponent<engine::PanelGroup>()) {
        group->SetInteractable(true);
        group->SetBlocksInput(true);
    }
    // Read only once: a later call can come while the dialog is still going, when the card is off
    // its place and the shade half faded.
    if (!measured_) {
        measured_ = true;
        cardHome_ = card ? card->AnchoredPosition() : engine::Vec2{};
        shadeAlpha_ = shade ? shade->GetColor().a : 1.0f;
    }
    auto* tweens = GetEngine().GetSystem<engine::TweenSystem>();
    if (tweens) {
        StopAnimation(*tweens);
    }
    // The resting values go in first, so that without a tween system the dialog already stands as
    // it should when the function returns.
    if (card) {
        card->SetAnchoredPosition(cardHome_);
    }
    if (shade) {
        shade->SetAlpha(shadeAlpha_);
    }
    if (!tweens) {
        return;
    }
    if (card) {
        // A card whose home is y = 100 starts at 100 - 1920 = -1820 and slides up.
        card->SetAnchoredPosition({cardHome_.x, cardHome_.y - kSlide});
        tweens->Play(engine::Tween::AnchorPosition(*card, cardHome_, kAnimationSeconds)
                         .SetEase(engine::Ease::OutCubic),
                     engine::TweenTime::Real);
    }
    if (shade) {
        shade->SetAlpha(0.0f);
        tweens->Play(engine::Tween::Alpha(*shade, shadeAlpha_, kAnimationSeconds),
                     engine::TweenTime::Real);
    }
}

void Dialog::AnimateOut() {
    showing_ = false;
    if (!Object().ActiveSelf()) {
        return;
    }
    if (auto* group = Object().GetComponent<engine::PanelGroup>()) {
        group->SetInteractable(false);
        group->SetBlocksInput(false);
    }
    auto* tweens = GetEngine().GetSystem<engine::TweenSystem>();
    // With nothing to tween, no completion would ever deactivate the object, so it happens here.
    if (!tweens || (!card && !shade)) {
        Object().SetActive(false);
        return;
    }
    StopAnimation(*tweens);
    auto gone = [this] { Object().SetActive(false); };
    if (shade) {
        engine::Tween fade = engine::Tween::Alpha(*shade, 0.0f, kAnimationSeconds);
        // Only one tween carries the deactivation: the card's when there is a card, otherwise the
        // shade's.
        if (!card) {
            fade.OnComplete(gone);
        }
        tweens->Play(std::move(fade), engine::TweenTime::Real);
    }
    if (card) {
        tweens->Play(engine::Tween::AnchorPosition(*card, {cardHome_.x, cardHome_.y - kSlide},
                                                   kAnimationSeconds)
                         .SetEase(engine::Ease::InCubic)
                         .OnComplete(gone),
                     engine::TweenTime::Real);
    }
}

}  // namespace framework
