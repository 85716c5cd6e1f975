#pragma once
// The settings screen: a sound switch and a music switch that silence whole groups of audio
// sources by deactivating their container objects, a switch for the best race's ghost, the
// player's gem count, and two buttons that open the game's social-network pages. The switches
// are kept in the preference store ("SOUND", "MUSIC" and "GHOST": 1 on, 0 off; all on when never
// stored), so a launch starts as the last one left them. A page button without an address is hidden
// (and the caption above them when both are); a page the system refuses to open is told to the
// player with a prompt. A behaviour on the settings screen; every field is a scene reference or
// value set by the scene (nothing is owned but the sprites, which are shared). Main thread only.

#include <memory>
#include <string>

#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class PanelGroup;
class SceneObject;
class Sprite;
class Text;
}  // namespace engine

class SettingsController : public engine::Behaviour {
public:
    /// Holds the sound-effect sources; inactive while sound is off.
    engine::SceneObject* SoundsContainer = nullptr;
    /// Holds the music source; inactive while music is off.
    engine::SceneObject* MusicContainer = nullptr;
    engine::Image* SoundImage = nullptr;
    engine::Image* MusicImage = nullptr;
    std::shared_ptr<const engine::Sprite> SoundOn;
    std::shared_ptr<const engine::Sprite> SoundOff;
    bool soundOn = true;
    std::shared_ptr<const engine::Sprite> MusicOn;
    std::shared_ptr<const engine::Sprite> MusicOff;
    bool musicOn = true;
    /// The ghost switch (GhostRace::kSwitchKey): whether the best race's ghost rides along.
    engine::Image* GhostImage = nullptr;
    std::shared_ptr<const engine::Sprite> GhostOn;
    std::shared_ptr<const engine::Sprite> GhostOff;
    bool ghostOn = true;
    std::string facebookLink;
    std::string twitterLink;
    /// The page buttons and their caption, hidden when they have nothing to open.
    engine::SceneObject* FacebookButton = nullptr;
    engine::SceneObject* TwitterButton = nullptr;
    engine::SceneObject* SocialCaption = nullptr;
    /// Shows the gem count (GameStatus::GEMS) each time the screen is shown.
    engine::Text* CoinText = nullptr;
    /// The screen this controller serves: showing it counts as enabling the screen.
    engine::PanelGroup* Screen = nullptr;

    static constexpr const char* kSoundKey = "SOUND";
    static constexpr const char* kMusicKey = "MUSIC";
    /// Said over a page button when the system does not open its page.
    static constexpr const char* kPageNotOpened = "无法打开该页面";

    /// The switches as stored, with their icons and groups; hides the page buttons that have no
    /// address.
    void Start() override;
    void OnEnable() override;
    /// Refreshes the gem count in the frame the screen is shown.
    void Update() override;

    /// Flips the sound switch: icon and SoundsContainer follow, and the store keeps it.
    void ChangeSoundState();
    /// Flips the music switch: icon and MusicContainer follow, and the store keeps it.
    void ChangeMusicState();
    /// Flips the ghost switch: the icon follows, the store keeps it, the next race obeys it.
    void ChangeGhostState();
    /// Ask the system to open the page (browser or the network's app); an unset or refused
    /// address writes one error line and opens nothing (a refused one also prompts).
    void OpenFacebookURL();
    void OpenTwitterURL();

private:
    void ShowGemCount();
    void OpenPage(const char* network, const std::string& link, engine::SceneObject* button);
    /// Sets a switch, its icon and its group, and stores it.
    void Apply(const char* key, bool& on, bool value, engine::Image* image,
               const std::shared_ptr<const engine::Sprite>& onSprite,
               const std::shared_ptr<const engine::Sprite>& offSprite,
               engine::SceneObject* container);

    bool screenShown_ = false;
};
