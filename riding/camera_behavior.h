#pragma once
// On the main camera: follows the bike at a fixed horizontal offset, trails it softly in height
// (1 % of the gap per frame) and during a run zooms out with the bike's speed. Main thread only.

#include "engine/scene/behaviour.h"

namespace engine {
class SceneObject;
}

class CameraBehavior : public engine::Behaviour {
public:
    /// Taken at start: the object tagged "Player".
    engine::SceneObject* Player = nullptr;
    /// Camera x minus bike x at start, in world units.
    float initialDelta = 0.0f;
    /// The main camera's size (half the visible height) at start.
    float initialOrthoSize = 0.0f;

    void Start() override;
    void Update() override;
};
