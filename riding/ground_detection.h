#pragma once
// On each driven wheel: keeps PlayerController::groundedWheels, the number of wheels touching
// the road (this wheel adds at most one), and kills the rider when the wheel hits an "Enemy"
// during a run. Main thread only.

#include "engine/scene/behaviour.h"

class GroundDetection : public engine::Behaviour {
public:
    /// This wheel is counted in PlayerController::groundedWheels.
    bool alreadyGrounded = false;

    void Start() override;
    void OnCollisionEnter(const engine::Contact& contact) override;
    void OnCollisionStay(const engine::Contact& contact) override;
    void OnCollisionExit(const engine::Contact& contact) override;

private:
    /// Counts the wheel when it touches a "Road" object and is not counted yet.
    void CountRoad(const engine::Contact& contact);
};
