#pragma once
// The settings screen of the game canvas: the sound and music switches with their on and off
// icons, the gem count, the two social-page buttons, a row kept free for the compliance buttons,
// and the way back to the menu. The SettingsController on the screen gets its UI references
// here; the scene sets the audio containers and the page addresses. Element names: buttons
// "ButtonSound", "ButtonMusic", "ButtonFacebook", "ButtonTwitter", "SETTINGS_CGBack"; icons
// "SoundImage", "MusicImage"; text "T_Gems_Settings"; the free row "ComplianceButtons".

namespace engine {
class PanelGroup;
class SceneObject;
}  // namespace engine

class GameController;
class SettingsController;

namespace content {

class UiKit;

struct SettingsScreen {
    engine::PanelGroup* screen = nullptr;
    /// On the screen's object, owned by it.
    SettingsController* controller = nullptr;
    /// An empty element, 960 x 150, meant to hold the privacy-policy and user-agreement buttons
    /// side by side.
    engine::SceneObject* complianceButtons = nullptr;
};

/// Builds the screen "SETTINGS_CG" under `canvas`, hidden like every screen until shown.
SettingsScreen BuildSettingsScreen(UiKit& ui, engine::SceneObject& canvas, GameController& gc);

}  // namespace content
