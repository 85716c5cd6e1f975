/*
 * Adds z times angle per update: 2 and 1.5 give 3 degrees.
 */
#include "riding/rotate_script.h"

#include "engine/scene/transform.h"

void RotateScript::Update() {
    GetTransform().SetLocalRotation(GetTransform().LocalRotation() + RotationVector.z * angle);
}
