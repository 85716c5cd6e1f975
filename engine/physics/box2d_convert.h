#pragma once
// Conversions between the engine's vectors and Box2D's. Internal to engine/physics: game code
// never includes Box2D.

#include <box2d/b2_math.h>

#include "engine/scene/math.h"

namespace engine {

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

}  // namespace engine
