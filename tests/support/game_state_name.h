#pragma once
// The game states by name, for readable names of parameterised test cases.

#include <array>
#include <ostream>
#include <string>

#include "game/game_controller.h"

namespace test {

inline std::string StateName(GameController::GameState state) {
    static constexpr std::array<const char*, 8> kNames = {"MENU",  "SHOP",  "GAME", "SETTINGS",
                                                          "PAUSE", "STATS", "DEAD", "TUTORIAL"};
    const auto index = static_cast<std::size_t>(state);
    return index < kNames.size() ? kNames[index] : "state" + std::to_string(index);
}

/// Names a case by the `state` member of its parameter.
inline std::string StateCaseName(const auto& info) {
    return StateName(info.param.state);
}

}  // namespace test

/// Failures and test lists show a state by its name (found by argument-dependent lookup).
inline void PrintTo(GameController::GameState state, std::ostream* out) {
    *out << test::StateName(state);
}
