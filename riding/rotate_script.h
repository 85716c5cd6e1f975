#pragma once
// A spinner for decorative objects: every frame the object turns by RotationVector x angle
// degrees, whatever the time scale. The scene is 2D, so only the turn about the screen axis (z)
// shows; x and y are kept as the scene gives them. Main thread only.

#include "engine/scene/behaviour.h"
#include "riding/vector3.h"

class RotateScript : public engine::Behaviour {
public:
    Vector3 RotationVector;
    float angle = 0.0f;

    void Update() override;
};
