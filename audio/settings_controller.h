#pragma once
// The settings screen: a sound switch and a music switch that silence whole groups of audio
// sources by deactivating their container objects, the player's gem count, and two buttons that
// open the game's social-network pages. The switches are not stored: every launch starts with
// both on. A behaviour on the settings screen; every field is a scene reference or value set by
// the scene (nothing is owned but the sprites, which are shared). Main thread only.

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
    std::string facebookLink;
    std::string twitterLink;
    /// Shows the gem count (GameController::GEMS) each time the screen is shown.
    engine::Text* CoinText = nullptr;
    /// The screen this controller serves: showing it counts as enabling the screen.
    engine::PanelGroup* Screen = nullptr;

    /// Both switches on; the icons keep what the scene gave them.
    void Start() override;
    void OnEnable() override;
    /// Refreshes the gem count in the frame the screen is shown.
    void Update() override;

    /// Flips the sound switch: icon and SoundsContainer follow.
    void ChangeSoundState();
    /// Flips the music switch: icon and MusicContainer follow.
    void ChangeMusicState();
    /// Ask the system to open the page (browser or the network's app); an unset or refused
    /// address writes one error line and opens nothing.
    void OpenFacebookURL();
    void OpenTwitterURL();

private:
    void ShowGemCount();
    void OpenPage(const char* network, const std::string& link);
    static void Toggle(bool& on, engine::Image* image,
                       const std::shared_ptr<const engine::Sprite>& onSprite,
                       const std::shared_ptr<const engine::Sprite>& offSprite,
                       engine::SceneObject* container);

    bool screenShown_ = false;
};
