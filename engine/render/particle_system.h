#pragma once
// Particles (sparkles, crash debris): emitted from the object's position in a cone, moving in a
// straight line under an optional pull of gravity, changing colour and size over their life.
// The render system simulates every particle system on an active object in its LateFrame with
// the frame's scaled time (headless runs included, so counts are the same everywhere), drawing
// random numbers from the engine's one generator, and draws them after the sprites and lines.

#include <memory>
#include <vector>

#include "engine/render/pixel_transform.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace engine {

class Random;
class RenderSystem;
class SpriteBatch;

/// World gravity for particles, in world units per second squared, pulling towards -y.
inline constexpr float kParticleGravity = 9.81f;

struct ParticleSettings {
    /// Particles beyond this many alive are not emitted.
    int maxParticles = 100;
    /// Particles per second while the system plays.
    float rate = 10.0f;
    /// Particles emitted at once when Play starts.
    int burst = 0;
    /// Seconds a Play emits for, unless looping.
    float duration = 1.0f;
    /// Emit until Stop.
    bool looping = false;
    /// Seconds each particle lives.
    float lifetime = 1.0f;
    /// Start speed, uniform in [minSpeed, maxSpeed], in world units per second.
    float minSpeed = 1.0f;
    float maxSpeed = 2.0f;
    /// The centre of the emission cone, degrees counter-clockwise from the object's x axis.
    float direction = 90.0f;
    /// The full width of the cone in degrees: 0 a straight jet, 360 every direction.
    float spread = 360.0f;
    /// A multiple of kParticleGravity.
    float gravity = 0.0f;
    /// Colour (with alpha) at birth and at the end of life, linear in between.
    Color startColor;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// Size (the larger side of the particle's picture) in world units, at birth and at death.
    float startSize = 0.2f;
    float endSize = 0.0f;
    /// World space: particles stay where they were emitted when the object moves. Local space:
    /// they move and turn with it.
    bool worldSpace = true;
    /// The picture of each particle; none: a soft round dot.
    std::shared_ptr<const Sprite> sprite;
};

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    ~ParticleSystem() override;
    /// Throws std::invalid_argument for settings SetSettings would reject.
    explicit ParticleSystem(ParticleSettings settings);

    const ParticleSettings& Settings() const { return settings_; }
    /// Bad values (negative counts or times, a non-positive lifetime, min above max speed) are
    /// rejected with an error line in the engine log; the old settings stay.
    void SetSettings(ParticleSettings settings);

    /// Starts emitting (the burst at once, then `rate` a second) unless already playing.
    void Play();
    /// Stops emitting; living particles finish their lives.
    void Stop();
    /// Removes every living particle.
    void Clear();
    /// Emits `count` particles now, playing or not.
    void Emit(int count);

    bool IsPlaying() const { return playing_; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }

protected:
    /// Joins the engine's render system, which simulates the particle systems it knows.
    void OnAttached() override;

private:
    friend class WorldPass;
    struct Particle {
        Vec2 position;  // world or local, after the settings
        Vec2 velocity;
        float age = 0.0f;
    };
    /// Ages, moves and emits over `dt` seconds.
    void Simulate(float dt, Random& random);
    void Draw(SpriteBatch& batch, const PixelTransform& worldToPixels,
              const std::shared_ptr<const Sprite>& defaultSprite) const;
    void EmitWith(int count, Random& random);

    ParticleSettings settings_;
    RenderSystem* render_ = nullptr;
    std::vector<Particle> particles_;
    bool playing_ = false;
    double playedFor_ = 0.0;
    double emitDebt_ = 0.0;
};

}  // namespace engine
