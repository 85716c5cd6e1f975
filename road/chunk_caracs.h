#pragma once
// A road chunk's own data and clean-up: its length along x (the chunk's origin is its centre) and
// its removal once it lies more than 20 units behind the bike. A behaviour on every chunk
// template, hence on every chunk. The permanent first piece, named "Chunk_0", is never removed.

#include "engine/scene/behaviour.h"

namespace engine {
class SceneObject;
}

class ChunkCaracs : public engine::Behaviour {
public:
    /// How far behind the bike a chunk may lie before it removes itself.
    static constexpr float kRemoveDistance = 20.0f;
    /// The name of the piece that is never removed.
    static constexpr const char* kPermanentName = "Chunk_0";

    /// Length along x, in world units.
    float size = 0.0f;
    /// The bike; found by its tag "Player" at start.
    engine::SceneObject* Player = nullptr;

    void Start() override;
    void FixedUpdate() override;
};
