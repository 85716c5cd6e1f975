#pragma once
// The game scene's part of the compliance and dialog layers: the privacy-policy and user-agreement
// panels, the rating and quit dialogs, the menu's quit button ("ButtonQuit"), the settings
// screen's row of "SettingsPrivacyPolicyButton", "SettingsUserAgreementButton" and
// "SettingsRateButton", the rating panel and the advertising object, handed to the controller.

namespace engine {
class World;
}

class GameController;

namespace content {

struct GameScreens;

/// Call once the screens are built and the controller has its canvas manager.
void BuildGameCompliance(engine::World& world, const GameScreens& screens, GameController& gc);

}  // namespace content
