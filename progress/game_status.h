#pragma once
// The state that every part of the game reads: the game state, the run's score and the best
// score, the gem counters, and the first-launch tutorial's phase. Static fields, written by the
// game flow and the parts it drives (the bike counts gems and deaths, the shop spends gems) and
// read by the screens. GameController derives from GameStatus and TutorialManager from
// TutorialStatus, so GameController::gameState and TutorialManager::tutorialPhase name these same
// fields. Main thread only.

#include <cstdint>

class PlayerPrefsManager;

struct GameStatus {
    /// Stored nowhere, but compared by value: keep the numbers.
    enum class GameState : std::int32_t {
        MENU = 0,
        SHOP = 1,
        GAME = 2,
        SETTINGS = 3,
        PAUSE = 4,
        STATS = 5,
        DEAD = 6,
        TUTORIAL = 7,
    };

    static inline GameState gameState = GameState::MENU;
    static inline std::int32_t SCORE = 0;
    static inline std::int32_t bestScore = 0;
    /// The gem balance as the screens show it: the stored one plus gems picked up since.
    static inline std::int32_t GEMS = 0;
    static inline std::int32_t CURR_GEMS = 0;
    static inline std::int32_t CurrentCoin = 0;
    static inline std::int32_t COUNT = 0;
    /// The balance stored last: GEMS minus this is what was picked up and is not yet stored.
    static inline std::int32_t previousGEMS = 0;

    /// Stores `balance` as the gem balance; afterwards GEMS and previousGEMS equal it. Every
    /// write of the balance (the controller's per-frame save, the shop's purchases) goes here.
    static void StoreGems(PlayerPrefsManager& store, std::int32_t balance);
};

struct TutorialStatus {
    enum class tutoPhase : std::int32_t { THROTTLE = 0, FLIP = 1, END = 2 };
    /// Read only while the game state is TUTORIAL; keeps END after the guided run.
    static inline tutoPhase tutorialPhase = tutoPhase::THROTTLE;
};
