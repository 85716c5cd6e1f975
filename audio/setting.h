#pragma once
// A behaviour of the settings screen whose Close is bound to nothing that needs doing: the screen
// closes through the game controller. It has no state.

#include "engine/scene/behaviour.h"

class Setting : public engine::Behaviour {
public:
    void Close() {}
};
