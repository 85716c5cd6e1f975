#pragma once
// The template's game-rating operation: opens the store page through the link the game may set
// (this game sets none), then records on the protected path (protected_prefs.h) that the player
// agreed to rate the game. Main thread only.

#include <functional>
#include <string_view>

namespace framework {

class Rating {
public:
    /// Protected boolean: the player agreed to rate the game.
    static constexpr std::string_view kRateGameKey = "rate_game";

    Rating() = delete;

    /// Replaces the store-page link; an empty function removes it.
    static void SetStoreLink(std::function<void()> link);
    static void RateGame();
    /// Whether the player has agreed to rate the game (false until then).
    static bool Rated();
};

}  // namespace framework
