// Links into every flow test: a rule the game's invariant watch finds broken fails the test that
// played the frame.

#include <gtest/gtest.h>

#include "tests/flows/game_flow.h"

namespace {

const bool kInstalled = [] {
    test::GameFlow::OnBrokenRule = [](const std::string& rule) { ADD_FAILURE() << rule; };
    return true;
}();

}  // namespace
