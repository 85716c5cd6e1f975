#pragma once
// The first-launch tutorial: its phase is shared with the bike controller, which advances it at
// the road's markers.

#include "engine/scene/behaviour.h"

class TutorialManager : public engine::Behaviour {
public:
    enum class tutoPhase { THROTTLE = 0, FLIP = 1, END = 2 };
    static inline tutoPhase tutorialPhase = tutoPhase::THROTTLE;
};
