#pragma once
// The small rating panel of the game scene. The game controller hides it when the scene starts
// and nothing shows it again; its evaluate button does nothing and its close button hides the
// panel. A behaviour on the panel's root object; the buttons are scene references. Main thread
// only.

#include "engine/scene/behaviour.h"

namespace engine {
class Button;
}

class EvaluationPanel : public engine::Behaviour {
public:
    engine::Button* EvaluationBtn = nullptr;
    engine::Button* CloseBtn = nullptr;

    void Start() override;
    /// Hides the panel.
    void CloseEvaluation();
};
