#pragma once
// The shop screen (SHOP_CG): a header with the gem counter, the bike and road-theme carousels
// with their buy buttons, the confirmation pop-up, the way to the two shop pages (the bike page
// and the theme page, which replace the carousels while open) and back to the menu; and the
// not-enough-gems prompt, directly under the canvas. Element names are the ones scripts tap
// (README.md).

namespace engine {
class PanelGroup;
class SceneObject;
}  // namespace engine

class CanvasManager;
class GameController;
class ShopManager;
class StatsManager;

namespace content {

class UiKit;

/// The price of a random bike on the bike page and of a random theme on the theme page.
inline constexpr int kBikePagePrice = 250;
inline constexpr int kThemePagePrice = 250;

/// Builds the screen under `canvas` and wires `shop`: its item templates and scene references.
/// The shop's object moves under the screen, so that its node is a UI element (a prompt rises
/// from it). Expects shop.Player (the world bike), shop.PP, shop.BikesSprite and
/// shop.ThemesColor to be set. The shop stores `stats` with its purchases and tells `gc` whether
/// anything is left to buy (SetShopLight).
engine::PanelGroup& BuildShopScreen(UiKit& ui, engine::SceneObject& canvas, GameController& gc,
                                    ShopManager& shop, StatsManager& stats);

}  // namespace content
