#pragma once
// The eight panel groups of the game's canvas and the switches between them: each Set...CG hides
// every group and shows its own, so exactly one screen shows (the game-over screen replaces the
// run's panel and the tutorial's last hint). A shown group is opaque, interactable and blocks
// input; a hidden one is transparent, not interactable and lets input through. The screens that
// stand on their own (shop with its pages, statistics) show the Backdrop, which hides the world
// behind them.

#include "engine/scene/behaviour.h"

namespace engine {
class PanelGroup;
class SceneObject;
}  // namespace engine

class CanvasManager : public engine::Behaviour {
public:
    engine::PanelGroup* MENU_CG = nullptr;
    engine::PanelGroup* SHOP_CG = nullptr;
    engine::PanelGroup* GAME_CG = nullptr;
    engine::PanelGroup* GAME_OVER_CG = nullptr;
    engine::PanelGroup* PAUSE_CG = nullptr;
    engine::PanelGroup* SETTINGS_CG = nullptr;
    engine::PanelGroup* STATS_CG = nullptr;
    engine::PanelGroup* TUTORIAL_CG = nullptr;
    /// An opaque layer between the world and the canvas; optional.
    engine::SceneObject* Backdrop = nullptr;

    void SetMenuCG() { Only(MENU_CG); }
    void SetShopCG() { Only(SHOP_CG); }
    void SetGameCG() { Only(GAME_CG); }
    void SetSettingsCG() { Only(SETTINGS_CG); }
    void SetPauseCG() { Only(PAUSE_CG); }
    void SetStatsCG() { Only(STATS_CG); }
    void SetTutorialCG() { Only(TUTORIAL_CG); }
    void SetGameOverCG() { Only(GAME_OVER_CG); }

private:
    void Only(engine::PanelGroup* cg);
    static void EnableCG(engine::PanelGroup* cg);
    static void DisableCG(engine::PanelGroup* cg);
    void DisableAllCG();
};
