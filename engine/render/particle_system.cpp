/*
 * Steps, emits and draws the particles of one component. Once attached, it is in the render
 * system's list; each step ages and moves the particles, drops the expired ones and, while
 * playing, turns elapsed time into new ones. Play, Emit and that step all create particles through
 * EmitWith, which enforces maxParticles. Positions are in world space or the object's own, as
 * settings_.worldSpace says, and emission, gravity and drawing must agree on which.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/app/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_batch.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

/// What is wrong with the settings, or nothing.
std::string Problem(const ParticleSettings& s) {
    auto finite = [](float v) { return std::isfinite(v); };
    if (s.maxParticles < 0 || s.burst < 0) {
        return "maxParticles and burst must not be negative";
    }
    // The comparisons are negated so that NaN, which fails each of them, is rejected too; the
    // finite checks turn away infinity.
    if (!(s.rate >= 0.0f) || !finite(s.rate) || !(s.duration >= 0.0f) || !finite(s.duration)) {
        return "rate and duration must be numbers of 0 or more";
    }
    if (!(s.lifetime > 0.0f) || !finite(s.lifetime)) {
        return "lifetime must be a positive number";
    }
    if (!(s.minSpeed <= s.maxSpeed) || !finite(s.minSpeed) || !finite(s.maxSpeed)) {
        return "minSpeed must not exceed maxSpeed";
    }
    if (!finite(s.direction) || !finite(s.spread) || !finite(s.gravity) || !finite(s.startSize) ||
        !finite(s.endSize)) {
        return "direction, spread, gravity and sizes must be finite";
    }
    return {};
}

}  // namespace

ParticleSystem::~ParticleSystem() {
    // Leaves the list joined in OnAttached, so that no dangling entry remains; render_ is null if
    // it was never joined.
    if (render_) {
        render_->particles_.Remove(*this);
    }
}

void ParticleSystem::OnAttached() {
    if ((render_ = GetEngine().GetSystem<RenderSystem>())) {
        render_->particles_.Add(*this);
    }
}

ParticleSystem::ParticleSystem(ParticleSettings settings) : settings_(std::move(settings)) {
    if (std::string problem = Problem(settings_); !problem.empty()) {
        throw std::invalid_argument("particle settings: " + problem);
    }
}

void ParticleSystem::SetSettings(ParticleSettings settings) {
    if (std::string problem = Problem(settings); !problem.empty()) {
        GetEngine().GetLog().Error("particle system \"" + Object().Name() + "\": " + problem +
                                   "; keeping the old settings");
        return;
    }
    settings_ = std::move(settings);
    // New particles are appended, so a lowered cap drops the newest: with 80 alive and a cap of
    // 50, the last 30 go.
    if (static_cast<int>(particles_.size()) > settings_.maxParticles) {
        particles_.resize(static_cast<std::size_t>(settings_.maxParticles));
    }
}

void ParticleSystem::Play() {
    if (playing_) {
        return;
    }
    playing_ = true;
    playedFor_ = 0.0;
    emitDebt_ = 0.0;
    EmitWith(settings_.burst, GetEngine().GetRandom());
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (count < 0) {
        GetEngine().GetLog().Error("particle system \"" + Object().Name() + "\": cannot emit " +
                                   std::to_string(count) + " particles");
        return;
    }
    EmitWith(count, GetEngine().GetRandom());
}

void ParticleSystem::EmitWith(int count, Random& random) {
    // Only the free room is filled: with 95 of 100 alive, a request for 10 emits 5 and the rest
    // are dropped, not postponed.
    count = std::min(count, settings_.maxParticles - static_cast<int>(particles_.size()));
    if (count <= 0) {
        return;
    }
    const Transform& t = GetTransform();
    // In local space the object's position and rotation are left out here, since Draw applies them
    // through TransformPoint.
    const Vec2 origin = settings_.worldSpace ? t.Position() : Vec2{};
    const float baseAngle = settings_.direction + (settings_.worldSpace ? t.Rotation() : 0.0f);
    const float halfSpread = settings_.spread / 2.0f;
    for (int i = 0; i < count; ++i) {
        float speed = random.Range(settings_.minSpeed, settings_.maxSpeed);
        float angle = (baseAngle + random.Range(-halfSpread, halfSpread)) * kDegToRad;
        particles_.push_back({origin, Vec2{std::cos(angle), std::sin(angle)} * speed, 0.0f});
    }
}

void ParticleSystem::Simulate(float dt, Random& random) {
    Vec2 gravity{0.0f, -kParticleGravity * settings_.gravity};
    if (!settings_.worldSpace && gravity != Vec2{}) {
        // Gravity pulls down the world; in the object's space that direction turns with it.
        const Transform& t = GetTransform();
        Vec2 at = t.Position();
        // Subtracting two transformed points cancels the translation and leaves gravity as a local
        // vector.
        gravity = t.InverseTransformPoint(at + gravity) - t.InverseTransformPoint(at);
    }
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission so that their places are free; those emitted below
    // first move in the next step.
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= settings_.lifetime; });

    if (!playing_) {
        return;
    }
    double span = dt;
    if (!settings_.looping) {
        // Only the part of the step within duration emits: with 0.95 of 1 second played and a dt
        // of 0.1, span is 0.05.
        span = std::clamp(settings_.duration - playedFor_, 0.0, span);
    }
    // Fractions carry over: rate 10 at a dt of 0.016 adds 0.16 a step, so the seventh step reaches
    // 1.12, emits one and keeps 0.12.
    emitDebt_ += settings_.rate * span;
    // A little slack keeps a whole particle from slipping to the next frame through rounding.
    const int due = static_cast<int>(std::floor(emitDebt_ + 1e-6));
    // The slack can put due just above the debt, which must not go below zero.
    emitDebt_ = std::max(0.0, emitDebt_ - due);
    EmitWith(due, random);
    playedFor_ += dt;
    if (!settings_.looping && playedFor_ >= settings_.duration - 1e-6) {
        playing_ = false;
    }
}

void ParticleSystem::Draw(SpriteBatch& batch, const PixelTransform& worldToPixels,
                          const std::shared_ptr<const Sprite>& defaultSprite) const {
    const std::shared_ptr<const Sprite>& sprite =
        settings_.sprite ? settings_.sprite : defaultSprite;
    if (particles_.empty() || !sprite) {
        return;
    }
    const Vec2 size = sprite->Size();
    const float side = std::max(size.x, size.y);
    if (side <= 0.0f) {
        return;
    }
    const Transform& t = GetTransform();
    for (const Particle& p : particles_) {
        float life = p.age / settings_.lifetime;
        // Sizes refer to the picture's larger side: 0.1 world units with a 2 x 1 sprite gives a
        // scale of 0.05.
        float scale = Lerp(settings_.startSize, settings_.endSize, life) / side;
        if (scale <= 0.0f) {
            continue;
        }
        Vec2 at = settings_.worldSpace ? p.position : t.TransformPoint(p.position);
        PixelTransform place{at, {scale, 0.0f}, {0.0f, scale}};
        batch.AddSprite(sprite, worldToPixels.After(place),
                        Lerp(settings_.startColor, settings_.endColor, life),
                        SpriteDensity::Stepped);
    }
}

}  // namespace engine
