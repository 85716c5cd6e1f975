/*
 * Writes the balance first, then makes both gem counters match it.
 */
#include "progress/game_status.h"

#include "progress/player_prefs_manager.h"

void GameStatus::StoreGems(PlayerPrefsManager& store, std::int32_t balance) {
    store.SaveGems(balance);
    GEMS = previousGEMS = balance;
}
