#pragma once
// On the main camera: follows the bike at a fixed horizontal offset, trails it softly in height
// (1 % of the gap per frame) and during a run zooms out with the bike's speed. When the bike is
// put back at its start, Snap moves the camera onto it at once. Main thread only.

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
    /// Looks at the bike from where a run starts (its offset, the height, the zoom at rest) at
    /// once, without trailing: the bike has just been moved there.
    void Snap();

private:
    float initialHeight_ = 0.0f;  // camera y minus bike y at start
};
