#pragma once
// Developer start-up switches, set in the scene and all off in a release scene. At start, in this
// order: set the template's currency balance to `ruby` (and save the store), store `unlockLevel`
// as the template's unlocked level, delete everything in the preference store (and save it).
// Main thread only.

#include <cstdint>

#include "engine/scene/behaviour.h"

class DevelopmentOnly : public engine::Behaviour {
public:
    bool setBalance = false;
    std::int32_t ruby = 0;
    bool setUnlockLevel = false;
    std::int32_t unlockLevel = 0;
    bool clearAllPrefs = false;

    void Start() override;
};
