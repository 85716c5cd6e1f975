#include "game/text_manager.h"

#include <string>

#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "progress/player_prefs_manager.h"

void TextManager::Update() {
    if (GameController::gameState != GameController::GameState::GAME) {
        return;
    }
    T_Score_Game->SetText(std::to_string(GameController::SCORE));
    T_Gems_Game->SetText(std::to_string(GameController::GEMS));
}

void TextManager::UpdateMenuTexts() {
    GameController& gc = *GameController::Instance;
    T_Score_Menu->SetText(std::to_string(GameController::SCORE));
    T_Best_Menu->SetText(std::to_string(GameController::bestScore));
    // Gems picked up this frame reach the store first, so the reload loses none of them.
    gc.SyncGems();
    GameController::GEMS = gc.PPM->LoadGems();
    gc.previousGEMS = GameController::GEMS;
    T_Gems_Menu->SetText(std::to_string(GameController::GEMS));
}
