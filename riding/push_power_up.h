#pragma once
// A boost area (a trigger): while colliders stay inside it, it pushes the bike with the force
// direction x boostForce, once per collider and physics step, or only once ever when canDisable
// is set. Main thread only.

#include "engine/scene/behaviour.h"
#include "engine/scene/math.h"

namespace engine {
class SceneObject;
}

class PushPowerUp : public engine::Behaviour {
public:
    /// Newtons per unit of direction.
    float boostForce = 0.0f;
    /// World axes; its length scales the push too.
    engine::Vec2 direction;
    /// Taken at start: the object tagged "Player".
    engine::SceneObject* Player = nullptr;
    /// The area pushes only once.
    bool canDisable = false;
    /// The one push has been given; never cleared.
    bool powerUpAdded = false;

    void Start() override;
    void OnTriggerStay(const engine::Contact& contact) override;

private:
    void Push();
};
