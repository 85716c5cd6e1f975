/*
 * Copies the shared counters into the panel's texts, and builds the record badge at the first
 * record, reusing it afterwards.
 */
#include "game/game_over.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"

void GameOver::UpdateNum() {
    TotalText->SetText(std::to_string(GameController::GEMS));
    ScoreText->SetText(std::to_string(GameController::SCORE));
    RecordText->SetText(std::to_string(GameController::bestScore));
    CoinText->SetText(std::to_string(GameController::CURR_GEMS));
    GameController::CurrentCoin = GameController::CURR_GEMS;
    // Cleared once shown: another call without setting CURR_GEMS again would show 0 and empty
    // CurrentCoin too, so GrantDoubleGems sets it first.
    GameController::CURR_GEMS = 0;
}

void GameOver::ShowRecord(bool beaten) {
    if (!recordBadge_) {
        if (!beaten || !MakeRecordBadge) {
            return;
        }
        recordBadge_ = &MakeRecordBadge();
    }
    // Off first, so that a badge still shown starts its sparks again.
    recordBadge_->SetActive(false);
    recordBadge_->SetActive(beaten);
}

void GameOver::Close() {
    videoPanel->SetActive(false);
}
