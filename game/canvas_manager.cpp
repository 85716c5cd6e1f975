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
    if (Backdrop) {
        Backdrop->SetActive(cg == SHOP_CG || cg == STATS_CG);
    }
}
