#pragma once
// A short burst of sparks over the UI: small images that fly out from where they start, slow
// down, drop a little and fade out, played again each time the object is enabled. Real time, so
// the burst looks the same at any time scale. A behaviour on the sparks' parent element; the
// sparks are UI elements set by the scene (not owned). Main thread only.

#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/math.h"

namespace engine {
class Image;
class RectNode;
}  // namespace engine

class SparkBurst : public engine::Behaviour {
public:
    struct Spark {
        engine::RectNode* rect = nullptr;
        engine::Image* image = nullptr;
        /// Where it starts, in its parent's anchored units, and its speed there (units/s).
        engine::Vec2 start;
        engine::Vec2 velocity;
    };

    std::vector<Spark> sparks;
    /// Seconds from the burst to the last spark fading out.
    float lifetime = 0.9f;
    /// Pull towards the bottom of the screen, canvas units per second squared.
    float gravity = 900.0f;

    void OnEnable() override;
    void Update() override;

private:
    /// Puts every spark where it is `age` seconds into the burst; hides them all after it.
    void Place(float age);

    float age_ = 0.0f;
};
