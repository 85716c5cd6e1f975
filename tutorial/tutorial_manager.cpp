// The fade reads the image's alpha afresh at every step instead of keeping its own, so that
// copies started by further presses all move the same value, and so does anything else that
// touches the image; a copy simply ends early when another has already done the work.

#include "tutorial/tutorial_manager.h"

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progress/game_status.h"
#include "riding/player_controller.h"

namespace {

constexpr const char* kThrottleText = "按下屏幕发动车辆 !";
constexpr const char* kFlipText = "在空中时按屏幕翻转车辆 !";
constexpr const char* kEndText = "恭喜你已经知道怎么玩了，点击开始吧 !";
/// Normal play; every resume sets exactly this.
constexpr float kPlayTimeScale = 1.3f;
/// Seconds of scaled time the screen stays black.
constexpr double kBlackHold = 2.0;

}  // namespace

void TutorialManager::Start() {
    auto& log = GetEngine().GetLog();
    if (engine::SceneObject* bike = GetWorld().FindWithTag("Player")) {
        PC = bike->GetComponent<PlayerController>();
    }
    if (!PC) {
        log.Error(
            "TutorialManager: no PlayerController on an object tagged \"Player\"; the "
            "tutorial's fade cannot end the guided run");
    }
    if (!T_Tuto || !BlackScreen) {
        log.Error(
            "TutorialManager: the scene left T_Tuto or BlackScreen unset; the tutorial "
            "shows no instructions or no fade");
    }
    SetTutoText(kThrottleText);
    SetBlackAlpha(0.0f);
}

void TutorialManager::Update() {
    const bool pressed = GetEngine().GetInput().GetPressDown();
    engine::Time& time = GetEngine().GetTime();
    if (GameStatus::gameState != GameStatus::GameState::TUTORIAL) {
        return;
    }
    switch (tutorialPhase) {
        case tutoPhase::THROTTLE:
            if (pressed) {
                time.SetTimeScale(kPlayTimeScale);
            }
            break;
        case tutoPhase::FLIP:
            SetTutoText(kFlipText);
            if (pressed) {
                time.SetTimeScale(kPlayTimeScale);
            }
            break;
        case tutoPhase::END:
            SetTutoText(kEndText);
            if (pressed) {
                time.SetTimeScale(kPlayTimeScale);
                StartRoutine(LerpBlackScreen());
            }
            break;
    }
}

void TutorialManager::SetTutoText(const std::string& text) {
    if (T_Tuto) {
        T_Tuto->SetText(text);
    }
}

void TutorialManager::SetBlackAlpha(float alpha) {
    if (BlackScreen) {
        BlackScreen->SetAlpha(alpha);
    }
}

engine::Routine TutorialManager::LerpBlackScreen() {
    if (!BlackScreen) {
        co_return;
    }
    // To black; the guided run ends as a death once the screen is half dark.
    while (BlackScreen->Alpha() < 1.0f) {
        const float alpha = BlackScreen->Alpha();
        const float next = alpha + (1.0f - alpha) * 0.1f;
        SetBlackAlpha(next);
        if (next > 0.5f && !PlayerController::isDead && PC) {
            PC->Die();
        }
        if (next > 0.99f) {
            SetBlackAlpha(1.0f);
        }
        co_await engine::NextFixedStep{};
    }
    co_await engine::WaitSeconds{kBlackHold};
    // And back.
    while (BlackScreen->Alpha() > 0.0f) {
        const float alpha = BlackScreen->Alpha();
        const float next = alpha + (0.0f - alpha) * 0.1f;
        SetBlackAlpha(next < 0.01f ? 0.0f : next);
        co_await engine::NextFixedStep{};
    }
    co_await engine::NextFrame{};
}
