#include "audio/settings_controller.h"

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/text.h"
#include "game/canvas_manager.h"
#include "game/game_controller.h"

void SettingsController::Start() {
    soundOn = true;
    musicOn = true;
}

void SettingsController::OnEnable() {
    ShowGemCount();
}

void SettingsController::Update() {
    // The screen is a panel group that is shown and hidden, never deactivated.
    const bool shown = CanvasManager::Shown(Screen);
    if (shown && !screenShown_) {
        ShowGemCount();
    }
    screenShown_ = shown;
}

void SettingsController::ShowGemCount() {
    if (CoinText) {
        CoinText->SetText(std::to_string(GameController::GEMS));
    }
}

void SettingsController::Toggle(bool& on, engine::Image* image,
                                const std::shared_ptr<const engine::Sprite>& onSprite,
                                const std::shared_ptr<const engine::Sprite>& offSprite,
                                engine::SceneObject* container) {
    const bool wasOn = on;
    on = !on;
    if (image) {
        image->SetSprite(wasOn ? offSprite : onSprite);
    }
    if (container) {
        container->SetActive(!wasOn);
    }
}

void SettingsController::ChangeSoundState() {
    Toggle(soundOn, SoundImage, SoundOn, SoundOff, SoundsContainer);
}

void SettingsController::ChangeMusicState() {
    Toggle(musicOn, MusicImage, MusicOn, MusicOff, MusicContainer);
}

void SettingsController::OpenFacebookURL() {
    OpenPage("Facebook", facebookLink);
}

void SettingsController::OpenTwitterURL() {
    OpenPage("Twitter", twitterLink);
}

void SettingsController::OpenPage(const char* network, const std::string& link) {
    auto& log = GetEngine().GetLog();
    if (link.empty()) {
        log.Error(std::string("settings: no address is set for the ") + network +
                  " page; nothing is opened");
        return;
    }
    const std::string refusal = GetEngine().GetApplication().OpenUrl(link);
    if (!refusal.empty()) {
        log.Error(std::string("settings: the ") + network + " page \"" + link +
                  "\" was not opened: " + refusal);
    }
}
