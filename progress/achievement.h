#pragma once
// An achievement and the reward it grants, as the template framework's achievement list reads
// them from its data. Plain data with default values; the game makes none itself.

#include <cstdint>
#include <string>

namespace Zorvane {

struct Reward {
    std::string type;
    std::int32_t number = 0;
    bool received = false;
};

struct Achievement {
    std::string id;
    std::string description;
    std::string icon;
    bool isUnlocked = false;
    std::string type;
    std::int32_t totalStep = 0;
    std::int32_t currentStep = 0;
    Reward reward;
};

}  // namespace Zorvane
