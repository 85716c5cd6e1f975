/*
 * Turns stored preferences and button presses into the state of the settings screen. Start and the
 * three Change methods all go through Apply, which moves a switch's flag, icon, container and
 * stored value together. The gem count is read afresh by OnEnable and by Update, while both page
 * buttons share OpenPage.
 */
#include "audio/settings_controller.h"

#include <utility>

#include "common/scene_object_extension.h"
#include "common/text_prompt.h"
#include "engine/app/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/text.h"
#include "ghost/ghost_race.h"
#include "progress/game_status.h"

void SettingsController::Start() {
    engine::PreferenceStore& prefs = GetEngine().GetPrefs();
    Apply(kSoundKey, soundOn, prefs.GetInt(kSoundKey, 1) != 0, SoundImage, SoundOn, SoundOff,
          SoundsContainer);
    Apply(kMusicKey, musicOn, prefs.GetInt(kMusicKey, 1) != 0, MusicImage, MusicOn, MusicOff,
          MusicContainer);
    // The ghost switch has no container to toggle, so null is passed and Apply changes just the
    // flag, icon and store.
    Apply(GhostRace::kSwitchKey, ghostOn, prefs.GetInt(GhostRace::kSwitchKey, 1) != 0, GhostImage,
          GhostOn, GhostOff, nullptr);
    // Each pair holds the link's address, so the strings are not copied.
    for (auto [button, link] :
         {std::pair{FacebookButton, &facebookLink}, std::pair{TwitterButton, &twitterLink}}) {
        if (button) {
            button->SetActive(!link->empty());
        }
    }
    if (SocialCaption) {
        SocialCaption->SetActive(!facebookLink.empty() || !twitterLink.empty());
    }
}

void SettingsController::OnEnable() {
    ShowGemCount();
}

void SettingsController::Update() {
    // The screen is a panel group that is shown and hidden, never deactivated.
    const bool shown = SceneObjectExtension::Shown(Screen);
    // Only the change from hidden to shown refreshes the count, not every visible frame.
    if (shown && !screenShown_) {
        ShowGemCount();
    }
    screenShown_ = shown;
}

void SettingsController::ShowGemCount() {
    if (CoinText) {
        CoinText->SetText(std::to_string(GameStatus::GEMS));
    }
}

// `on` refers to the caller's flag, while `value` is a copy taken before the call, so passing
// `!soundOn` beside `soundOn` flips it once.
void SettingsController::Apply(const char* key, bool& on, bool value, engine::Image* image,
                               const std::shared_ptr<const engine::Sprite>& onSprite,
                               const std::shared_ptr<const engine::Sprite>& offSprite,
                               engine::SceneObject* container) {
    on = value;
    if (image) {
        image->SetSprite(value ? onSprite : offSprite);
    }
    if (container) {
        container->SetActive(value);
    }
    engine::PreferenceStore& prefs = GetEngine().GetPrefs();
    // Writes only on a difference. A missing key reads as 1, so switching on stores nothing then,
    // while a stored 5 counts as on and is rewritten as 1.
    if (prefs.GetInt(key, 1) != (value ? 1 : 0)) {
        prefs.SetInt(key, value ? 1 : 0);
    }
}

void SettingsController::ChangeSoundState() {
    Apply(kSoundKey, soundOn, !soundOn, SoundImage, SoundOn, SoundOff, SoundsContainer);
}

void SettingsController::ChangeMusicState() {
    Apply(kMusicKey, musicOn, !musicOn, MusicImage, MusicOn, MusicOff, MusicContainer);
}

void SettingsController::ChangeGhostState() {
    Apply(GhostRace::kSwitchKey, ghostOn, !ghostOn, GhostImage, GhostOn, GhostOff, nullptr);
}

void SettingsController::OpenFacebookURL() {
    OpenPage("Facebook", facebookLink, FacebookButton);
}

void SettingsController::OpenTwitterURL() {
    OpenPage("Twitter", twitterLink, TwitterButton);
}

void SettingsController::OpenPage(const char* network, const std::string& link,
                                  engine::SceneObject* button) {
    auto& log = GetEngine().GetLog();
    if (link.empty()) {
        log.Error(std::string("settings: no address is set for the ") + network +
                  " page; nothing is opened");
        return;
    }
    // An empty result counts as success; other text is the reason, logged even when there is no
    // prompt to show.
    const std::string refusal = GetEngine().GetApplication().OpenUrl(link);
    if (!refusal.empty()) {
        log.Error(std::string("settings: the ") + network + " page \"" + link +
                  "\" was not opened: " + refusal);
        if (TextPrompt::Instance) {
            TextPrompt::Instance->ShowText(button ? &button->GetTransform() : nullptr,
                                           kPageNotOpened);
        }
    }
}
