#pragma once
// The game scene's canvas: the eight screens with their texts and buttons, wired to the game
// controller. Button and text names are the ones the README lists for scripts.

#include <functional>

namespace engine {
class SceneObject;
class Text;
class World;
}  // namespace engine

class CanvasManager;
class FunnyFactsController;
class GameController;
class GameOver;
class SettingsController;
class ShopManager;
class StatsManager;
class TextManager;

namespace content {

/// The elements that other parts of the scene need after the screens are built.
struct GameScreens {
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* shopButton = nullptr;
    engine::SceneObject* shopLight = nullptr;
    engine::SceneObject* shopPoint = nullptr;
    engine::SceneObject* doubleGemsButton = nullptr;
    engine::Text* flipText = nullptr;
    engine::SceneObject* shopScreen = nullptr;
    engine::SceneObject* settingsScreen = nullptr;
    engine::SceneObject* statsScreen = nullptr;
    engine::SceneObject* tutorialScreen = nullptr;
    /// The settings screen's controller; the scene gives it the audio containers and links.
    SettingsController* settings = nullptr;
    /// The settings screen's free row for the privacy-policy and user-agreement buttons.
    engine::SceneObject* settingsCompliance = nullptr;
    /// Makes the run panel's label of the ghost's lead (GhostRace::MakeLeadLabel).
    std::function<engine::Text&()> makeGhostLeadLabel;
};

/// Builds the canvas and fills the screen references of `cm`, `tm`, `gameOver`, `facts`,
/// `shop` and `stats` (see content/shop_screen.h for what the shop needs first).
GameScreens BuildGameScreens(engine::World& world, GameController& gc, CanvasManager& cm,
                             TextManager& tm, GameOver& gameOver, FunnyFactsController& facts,
                             ShopManager& shop, StatsManager& stats);

}  // namespace content
