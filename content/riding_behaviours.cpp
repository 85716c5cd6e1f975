/*
 * Tells the chunk behaviours how to build three riding components by name. Each registered
 * function adds its component to the object it is given and copies the chunk's JSON parameters
 * into the fields. The names and keys must match those in the chunk data.
 */
#include "content/riding_behaviours.h"

#include <nlohmann/json.hpp>

#include "content/chunk_behaviours.h"
#include "engine/scene/scene_object.h"
#include "riding/gem_behavior.h"
#include "riding/push_power_up.h"
#include "riding/rotate_script.h"

namespace content {
namespace {

// A missing key gives 0, but a key that holds text makes value() throw.
float Number(const nlohmann::json& params, const char* key) {
    return params.value(key, 0.0f);
}

/// [x, y] or [x, y, z] as listed by the chunk loader; missing axes are 0.
float Axis(const nlohmann::json& params, const char* key, std::size_t axis) {
    // The size is checked before at(), so a short list is fine: axis 2 of [3, 4] gives 0.
    const auto it = params.find(key);
    return it != params.end() && it->is_array() && axis < it->size() ? it->at(axis).get<float>()
                                                                     : 0.0f;
}

}  // namespace

// This only stores the functions; components appear when one is called for an object.
void RegisterRidingBehaviours() {
    ChunkBehaviours::Register("GemBehavior",
                              [](engine::SceneObject& object, const nlohmann::json&) {
                                  object.AddComponent<GemBehavior>();
                              });
    ChunkBehaviours::Register(
        "PushPowerUp", [](engine::SceneObject& object, const nlohmann::json& params) {
            auto& push = object.AddComponent<PushPowerUp>();
            push.boostForce = Number(params, "boostForce");
            push.direction = {Axis(params, "direction", 0), Axis(params, "direction", 1)};
            push.canDisable = params.value("canDisable", false);
        });
    ChunkBehaviours::Register("RotateScript", [](engine::SceneObject& object,
                                                 const nlohmann::json& params) {
        auto& spin = object.AddComponent<RotateScript>();
        spin.RotationVector = {Axis(params, "RotationVector", 0), Axis(params, "RotationVector", 1),
                               Axis(params, "RotationVector", 2)};
        spin.angle = Number(params, "angle");
    });
}

}  // namespace content
