/*
 * Makes the recipe for a bike: a function that owns copies of the sprites and riding values and
 * runs once for each object built from it. It works from the frame outwards, because each wheel's
 * joint must be tied to a frame body that already exists. The crash particles follow, and the
 * controller comes last, since it is handed the addresses of the wheels and the effects. Those
 * addresses point into the same bike, so its parts must not be replaced one by one.
 */
#include "content/bike_factory.h"

#include <utility>
#include <vector>

#include "content/bike_geometry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_joint.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "riding/ground_detection.h"
#include "riding/particle_system_manager.h"
#include "riding/player_controller.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vec2;

// Sorting orders: the wheels are drawn over the body.
constexpr int kBodyOrder = 20;
constexpr int kWheelOrder = 21;

// The wheel is a child of the bike, so the axle can be given in the bike's own units. It still has
// a body of its own, and only the joint ties that body to the frame.
SceneObject& Wheel(SceneObject& bike, const char* name, Vec2 axle, const BikeSprites& sprites,
                   const BikeTuning& tuning, engine::Rigidbody& frame) {
    SceneObject& wheel = bike.GetWorld().CreateObject(name, &bike.GetTransform());
    wheel.GetTransform().SetLocalPosition(axle);
    wheel.AddComponent<engine::Rigidbody>();
    auto& driving = wheel.AddComponent<engine::CircleCollider>();
    driving.SetRadius(bike::kWheelRadius);
    driving.SetFriction(tuning.drivingFriction);
    driving.SetDensity(tuning.wheelDensity);
    // With the default tuning this circle has a radius of 0.35 - 0.005 = 0.345. It starts
    // disabled, so a new bike stands on the driving circle alone.
    auto& released = wheel.AddComponent<engine::CircleCollider>();
    released.SetRadius(bike::kWheelRadius - tuning.releasedRadiusShrink);
    released.SetFriction(tuning.releasedFriction);
    released.SetDensity(tuning.wheelDensity);
    released.SetEnabled(false);
    wheel.AddComponent<GroundDetection>();
    auto& joint = wheel.AddComponent<engine::WheelJoint>();
    joint.SetConnectedBody(&frame);
    joint.SetAxis({0.0f, 1.0f});
    joint.SetSuspension(tuning.suspensionFrequency, tuning.suspensionDamping);
    wheel.AddComponent<engine::SpriteRenderer>(sprites.wheel).SetSortingOrder(kWheelOrder);
    return wheel;
}

// Each effect gets a child object of its own at the centre of the rider's box, so it starts at the
// rider and not at the bike's origin lower down.
engine::ParticleSystem& Crash(SceneObject& bike, engine::ParticleSettings settings) {
    SceneObject& crash = bike.GetWorld().CreateObject("Crash", &bike.GetTransform());
    crash.GetTransform().SetLocalPosition(bike::kBodyBoxCentre);
    return crash.AddComponent<engine::ParticleSystem>(std::move(settings));
}

// With no steady rate, all 40 sparks come in the burst, which fits under the cap of 60.
engine::ParticleSettings Sparks() {
    engine::ParticleSettings s;
    s.maxParticles = 60;
    s.burst = 40;
    s.rate = 0.0f;
    s.duration = 0.1f;
    s.lifetime = 0.7f;
    s.minSpeed = 2.0f;
    s.maxSpeed = 7.0f;
    s.gravity = 0.6f;
    s.startColor = engine::Color::Hex(0xFFE066);
    s.endColor = engine::Color::Hex(0xFF3300, 0.0f);
    s.startSize = 0.18f;
    return s;
}

// The burst of 12 and 30 a second for 0.6 s make about 30 puffs. Each outlives the emission, so
// nearly all are alive together, and the cap of 40 leaves room for them.
engine::ParticleSettings Smoke() {
    engine::ParticleSettings s;
    s.maxParticles = 40;
    s.burst = 12;
    s.rate = 30.0f;
    s.duration = 0.6f;
    s.lifetime = 1.4f;
    s.minSpeed = 0.5f;
    s.maxSpeed = 1.5f;
    s.gravity = -0.1f;
    s.startColor = engine::Color::Hex(0x555560, 0.8f);
    s.endColor = engine::Color::Hex(0x222228, 0.0f);
    s.startSize = 0.4f;
    s.endSize = 1.2f;
    return s;
}

}  // namespace

engine::ObjectTemplate BikeTemplate(const BikeSprites& sprites, const BikeTuning& tuning) {
    return {"Bike", [sprites, tuning](SceneObject& bike) {
                bike.SetTag("Player");
                auto& frame = bike.AddComponent<engine::Rigidbody>();
                frame.SetAngularDrag(tuning.angularDrag);
                auto& box = bike.AddComponent<engine::BoxCollider>();
                box.SetSize(bike::kBodyBoxSize);
                box.SetOffset(bike::kBodyBoxCentre);
                box.SetDensity(tuning.bodyDensity);
                // The chassis covers about 0.525 square metres, which at the default density gives
                // 0.95 kg; the larger box above it, 0.882 square metres, gives only 0.26 kg.
                auto& chassis = bike.AddComponent<engine::PolygonCollider>();
                chassis.SetPoints({bike::kChassis.begin(), bike::kChassis.end()});
                chassis.SetDensity(tuning.chassisDensity);
                bike.AddComponent<engine::SpriteRenderer>(sprites.body).SetSortingOrder(kBodyOrder);

                // Front before rear, and both before the crash objects: this keeps them the first
                // and second children that the header promises.
                SceneObject& front =
                    Wheel(bike, "F_Wheel", bike::kFrontAxle, sprites, tuning, frame);
                SceneObject& rear = Wheel(bike, "R_Wheel", bike::kRearAxle, sprites, tuning, frame);

                auto& effects = bike.AddComponent<ParticleSystemManager>();
                // Smoke comes first in the list, then sparks. The loop variable is a copy because
                // the elements of an initializer list are const and could not be moved from.
                for (engine::ParticleSettings settings : {Smoke(), Sparks()}) {
                    engine::ParticleSystem& system = Crash(bike, std::move(settings));
                    effects.DieParticleSystems.push_back(&system);
                }

                auto& controller = bike.AddComponent<PlayerController>();
                controller.F_Wheel = &front;
                controller.R_Wheel = &rear;
                controller.Speed = tuning.speed;
                controller.flipTorque = tuning.flipTorque;
                controller.PSM = &effects;
            }};
}

}  // namespace content
