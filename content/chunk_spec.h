#pragma once
// A chunk template as read from its file, checked and in chunk coordinates (the origin is the
// chunk's centre on the road's end height, x to the right, y up). The format is described in
// content/chunks/README.md; ParseChunk (chunk_file.h) makes these, BuildChunkTemplate
// (chunk_builder.h) turns them into scene objects.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/chunk_behaviours.h"
#include "engine/scene/math.h"

namespace content {

/// A behaviour a piece asks for, with the parameters its factory gets.
struct BehaviourSpec {
    std::string name;
    ChunkBehaviours::Factory factory;
    nlohmann::json params;
};

/// A stretch of road: a line through points of increasing x (corners already rounded).
struct RoadSpec {
    std::vector<engine::Vec2> points;
    bool fill = true;
};

/// One gem per point.
struct GemsSpec {
    std::vector<engine::Vec2> points;
    BehaviourSpec behaviour;
};

/// A deadly obstacle. Spikes and barrels stand on `at` (the middle of their base), `size` wide
/// and high; a saw is centred on it, `size` being its diameter both ways.
struct ObstacleSpec {
    enum class Kind { Spikes, Barrel, Saw };
    Kind kind = Kind::Spikes;
    engine::Vec2 at;
    engine::Vec2 size;
    std::optional<BehaviourSpec> spin;
};

/// A trigger area standing on `at` (the middle of its base) that pushes the bike.
struct BoostSpec {
    engine::Vec2 at;
    engine::Vec2 size;
    engine::Vec2 direction;
    bool canDisable = false;
    BehaviourSpec behaviour;
};

/// A turning decoration centred on `at`.
struct SpinnerSpec {
    engine::Vec2 at;
    float radius = 0.0f;
    BehaviourSpec spin;
};

/// A tutorial stop: a trigger area standing on `at`.
struct MarkerSpec {
    engine::Vec2 at;
    engine::Vec2 size;
};

using PieceSpec =
    std::variant<RoadSpec, GemsSpec, ObstacleSpec, BoostSpec, SpinnerSpec, MarkerSpec>;

struct ChunkSpec {
    std::string name;
    float size = 0.0f;
    std::vector<PieceSpec> pieces;
};

}  // namespace content
