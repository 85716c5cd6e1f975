#pragma once
// The fact line of the menu.

#include "engine/scene/behaviour.h"

namespace engine {
class Text;
}

class FunnyFactsController : public engine::Behaviour {
public:
    engine::Text* T_Funny_Fact = nullptr;

    void Start() override { NewFunnyFact(); }
    void NewFunnyFact();
};
