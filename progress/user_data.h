#pragma once
// Lock flags of the bikes and road themes, kept in memory by the game controller (one per
// controller, made empty with it). Not stored anywhere.

#include <vector>

struct UserData {
    std::vector<bool> BikelockList;
    std::vector<bool> ThemeLockList;
};
