#pragma once
// A help button with a small pop-up that explains the controls, shown only in the builds for the
// Oppo and Vivo channels: in every other build it deactivates its own object as soon as it is
// created. Expects the children "BtnHelp" (opens the pop-up) and "Panel" (the pop-up, hidden at
// start) with the return button at "Panel/Image/BtnReturn". A behaviour on the object that holds
// them; the buttons are scene references, not owned. Main thread only.

#include "engine/scene/behaviour.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

class HelperPanel : public engine::Behaviour {
public:
    engine::Button* m_btnHelp = nullptr;
    engine::Button* m_btnReturn = nullptr;
    engine::SceneObject* m_objPanel = nullptr;

    void Awake() override;
    /// The help button shows the pop-up, the return button hides it; any other does nothing.
    void OnClickBtn(const engine::Button* button);
};
