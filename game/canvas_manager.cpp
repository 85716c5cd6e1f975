#include "game/canvas_manager.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/panel_group.h"

void CanvasManager::EnableCG(engine::PanelGroup* cg) {
    cg->SetAlpha(1.0f);
    cg->SetInteractable(true);
    cg->SetBlocksInput(true);
}

void CanvasManager::DisableCG(engine::PanelGroup* cg) {
    cg->SetAlpha(0.0f);
    cg->SetInteractable(false);
    cg->SetBlocksInput(false);
}

void CanvasManager::DisableAllCG() {
    for (engine::PanelGroup* cg :
         {MENU_CG, SHOP_CG, GAME_CG, SETTINGS_CG, PAUSE_CG, STATS_CG, TUTORIAL_CG, GAME_OVER_CG}) {
        DisableCG(cg);
    }
}

void CanvasManager::Only(engine::PanelGroup* cg) {
    DisableAllCG();
    EnableCG(cg);
    // What a tap can show next is made ahead while hidden; a race keeps its texture memory for
    // the road, but for its pause and game-over screens.
    for (engine::PanelGroup* next :
         {MENU_CG, SHOP_CG, GAME_CG, SETTINGS_CG, PAUSE_CG, STATS_CG, TUTORIAL_CG, GAME_OVER_CG}) {
        next->SetReadyWhileHidden(cg == GAME_CG ? next == PAUSE_CG || next == GAME_OVER_CG
                                                : next != cg);
    }
    if (Backdrop) {
        Backdrop->SetActive(cg == SHOP_CG || cg == STATS_CG);
    }
}
