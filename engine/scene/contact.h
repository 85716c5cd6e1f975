#pragma once
// What a behaviour is told about a contact or a trigger overlap: which of its own colliders took
// part, and the other collider with its scene object.

#include <string>

#include "engine/scene/math.h"

namespace engine {

class Collider;
class SceneObject;

struct Contact {
    Collider* own = nullptr;    ///< the collider of the receiving object that took part
    Collider* other = nullptr;  ///< the other object's collider
    SceneObject* otherObject = nullptr;
    Vec2 point;   ///< a world contact point (zero for triggers)
    Vec2 normal;  ///< from own towards other (zero for triggers)

    const std::string& OtherTag() const;
};

}  // namespace engine
