/*
 * Turns a chunk's description into a template in two stages. While the template is built, each
 * piece becomes a function that holds a copy of its data, and its sprite is drawn once and noted
 * in the caller's list. Later, each copy of the chunk runs those functions in the order of the
 * pieces, and they add children to the new root. The costly drawing is thus done once, and the
 * description need not outlive the call.
 */
#include "content/chunk_builder.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/chunk_art.h"
#include "engine/physics/colliders.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "road/chunk_caracs.h"
#include "road/road.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vec2;

/// Adds one piece to a chunk copy being built.
using PartBuilder = std::function<void(SceneObject& chunk)>;

/// Grip of the road; a wheel's own friction combines with it.
constexpr float kRoadFriction = 1.0f;

// The position is relative to the parent, which need not be the chunk's root: a road hangs its
// fill under its own piece. A null tag leaves the object's tag as it was created.
SceneObject& Child(SceneObject& chunk, const char* name, const char* tag, Vec2 at) {
    SceneObject& child = chunk.GetWorld().CreateObject(name, &chunk.GetTransform());
    if (tag) {
        child.SetTag(tag);
    }
    child.GetTransform().SetLocalPosition(at);
    return child;
}

void AddSprite(SceneObject& object, std::shared_ptr<const engine::Sprite> sprite, int order) {
    object.AddComponent<engine::SpriteRenderer>(std::move(sprite)).SetSortingOrder(order);
}

/// Notes a sprite the template's copies show, and hands it on.
std::shared_ptr<const engine::Sprite> Kept(Sprites& sprites,
                                           std::shared_ptr<const engine::Sprite> sprite) {
    sprites.push_back(sprite);
    return sprite;
}

void AddBehaviour(SceneObject& object, const BehaviourSpec& behaviour) {
    behaviour.factory(object, behaviour.params);
}

// The fill is drawn here, not in the returned function, so all copies share it. A road without one
// leaves the pointer null, and that is what the function tests later.
PartBuilder RoadPart(const RoadSpec& road, Sprites& sprites) {
    std::shared_ptr<const engine::Sprite> fill;
    if (road.fill) {
        fill = Kept(sprites, art::RoadFill(road.points));
    }
    return [points = road.points, fill](SceneObject& chunk) {
        SceneObject& piece = Child(chunk, "Road", "Road", {});
        auto& collider = piece.AddComponent<engine::EdgeChainCollider>();
        collider.SetPoints(points);
        collider.SetFriction(kRoadFriction);
        auto& line = piece.AddComponent<engine::LineRenderer>(points, art::kRoadLineWidth);
        line.SetGlowWidth(art::kRoadGlowWidth);
        line.SetGlowStrength(art::kRoadGlowStrength);
        // The points are in the chunk's own coordinates. Taken as world positions, they would
        // leave the line behind when the chunk is placed elsewhere, while the collider moved with
        // it.
        line.SetWorldSpace(false);
        line.SetSortingOrder(art::kRoadLineOrder);
        piece.AddComponent<Road>();
        if (fill) {
            // A separate object lets the fill have its own drawing order, -20, behind the boost
            // panels at -10 and the line at 0. It is only a picture: the collider and the tag stay
            // on the piece above it.
            SceneObject& body = Child(piece, "Fill", nullptr, {});
            AddSprite(body, fill, art::kFillOrder);
            body.AddComponent<Road>();
        }
    };
}

// One sprite and one set of sparkle settings serve every gem of the piece. With no points the
// piece adds no objects, though its sprite is still drawn and noted.
PartBuilder GemsPart(const GemsSpec& gems, Sprites& sprites) {
    return [gems, sprite = Kept(sprites, art::Gem()),
            sparkle = art::GemSparkle()](SceneObject& chunk) {
        for (Vec2 at : gems.points) {
            SceneObject& gem = Child(chunk, "Gem", "Gem", at);
            auto& trigger = gem.AddComponent<engine::CircleCollider>();
            trigger.SetRadius(art::kGemRadius);
            trigger.SetTrigger(true);
            AddSprite(gem, sprite, art::kGemOrder);
            gem.AddComponent<engine::ParticleSystem>(sparkle);
            // Added last, so that the factory finds the trigger, the sprite and the particles
            // already on the gem.
            AddBehaviour(gem, gems.behaviour);
        }
    };
}

// Spikes and barrels return from within the switch; the saw leaves it and is built by the code
// below, so that part must stay valid for whatever breaks out. The size is read now for the
// drawing, while the returned functions use their own copy of the description.
PartBuilder ObstaclePart(const ObstacleSpec& obstacle, Sprites& sprites) {
    using Kind = ObstacleSpec::Kind;
    const Vec2 size = obstacle.size;
    switch (obstacle.kind) {
        case Kind::Spikes:
            return [obstacle, sprite = Kept(sprites, art::Spikes(size))](SceneObject& chunk) {
                SceneObject& spikes = Child(chunk, "Spikes", "Enemy", obstacle.at);
                // The teeth's outline at three quarters of their height: grazing a tip is
                // forgiven.
                const float half = 0.5f * obstacle.size.x, top = 0.75f * obstacle.size.y;
                // At three quarters of its height a tooth's edge has moved in by three quarters of
                // half its width, hence 0.375. A row 2 wide and 1 high has teeth of 0.5, so the
                // top corners lie at x = -0.8125 and 0.8125, y = 0.75. The single shape also spans
                // the gaps between the teeth.
                const float inset = 0.375f * art::SpikeToothWidth(obstacle.size.x);
                spikes.AddComponent<engine::PolygonCollider>().SetPoints(
                    {{-half, 0}, {half, 0}, {half - inset, top}, {-half + inset, top}});
                AddSprite(spikes, sprite, art::kObstacleOrder);
            };
        case Kind::Barrel:
            return [obstacle, sprite = Kept(sprites, art::Barrel(size))](SceneObject& chunk) {
                SceneObject& barrel = Child(chunk, "Barrel", "Enemy", obstacle.at);
                auto& box = barrel.AddComponent<engine::BoxCollider>();
                // Nine tenths of the width lies between the narrow ends (0.84) and the belly
                // (1.0), so one box fits the rounded outline closely.
                box.SetSize({0.9f * obstacle.size.x, obstacle.size.y});
                box.SetOffset({0, 0.5f * obstacle.size.y});
                AddSprite(barrel, sprite, art::kObstacleOrder);
            };
        case Kind::Saw:
            break;
    }
    // A saw's width is its diameter and its height is not used. For a width of 1 the tips reach
    // 0.5 and the roots 0.39; the collider's 0.42 lies between them.
    return [obstacle, sprite = Kept(sprites, art::Saw(0.5f * size.x))](SceneObject& chunk) {
        SceneObject& saw = Child(chunk, "Saw", "Enemy", obstacle.at);
        // Inside the teeth's tips, for the same reason as the spikes.
        saw.AddComponent<engine::CircleCollider>().SetRadius(0.42f * obstacle.size.x);
        AddSprite(saw, sprite, art::kObstacleOrder);
        // The spin is optional; without it the saw gets no behaviour but still has its collider
        // and its tag.
        if (obstacle.spin) {
            AddBehaviour(saw, *obstacle.spin);
        }
    };
}

// The flag canDisable also chooses the picture: set, it gives the two bold orange chevrons of a
// one-shot kick, otherwise the three yellow ones.
PartBuilder BoostPart(const BoostSpec& boost, Sprites& sprites) {
    return [boost, sprite = Kept(sprites, art::Boost(boost.size, boost.direction,
                                                     boost.canDisable))](SceneObject& chunk) {
        SceneObject& area = Child(chunk, "Boost", nullptr, boost.at);
        auto& trigger = area.AddComponent<engine::BoxCollider>();
        trigger.SetSize(boost.size);
        // The piece's position is the middle of its bottom edge, but a box is centred on its
        // offset. Raising it by half its height makes it cover the panel: one 2 high reaches from
        // 0 to 2.
        trigger.SetOffset({0, 0.5f * boost.size.y});
        trigger.SetTrigger(true);
        AddSprite(area, sprite, art::kBoostOrder);
        AddBehaviour(area, boost.behaviour);
    };
}

// Decoration only: it has no collider, so nothing can touch it. Unlike a saw's, its spin is not
// optional.
PartBuilder SpinnerPart(const SpinnerSpec& spinner, Sprites& sprites) {
    return [spinner, sprite = Kept(sprites, art::Spinner(spinner.radius))](SceneObject& chunk) {
        SceneObject& decor = Child(chunk, "Spinner", nullptr, spinner.at);
        AddSprite(decor, sprite, art::kDecorOrder);
        AddBehaviour(decor, spinner.spin);
    };
}

// Draws nothing, so it needs no sprite list; the copy gets only a tagged trigger standing on the
// marker's position.
PartBuilder MarkerPart(const MarkerSpec& marker) {
    return [marker](SceneObject& chunk) {
        SceneObject& stop = Child(chunk, "TutoStop", "TutoStop", marker.at);
        auto& trigger = stop.AddComponent<engine::BoxCollider>();
        trigger.SetSize(marker.size);
        trigger.SetOffset({0, 0.5f * marker.size.y});
        trigger.SetTrigger(true);
    };
}

// Picks the builder by the type the piece holds. A new type of piece without an overload here
// fails to compile, so none can be skipped unnoticed.
PartBuilder Part(const PieceSpec& piece, Sprites& sprites) {
    struct Visitor {
        Sprites& sprites;
        PartBuilder operator()(const RoadSpec& p) const { return RoadPart(p, sprites); }
        PartBuilder operator()(const GemsSpec& p) const { return GemsPart(p, sprites); }
        PartBuilder operator()(const ObstacleSpec& p) const { return ObstaclePart(p, sprites); }
        PartBuilder operator()(const BoostSpec& p) const { return BoostPart(p, sprites); }
        PartBuilder operator()(const SpinnerSpec& p) const { return SpinnerPart(p, sprites); }
        PartBuilder operator()(const MarkerSpec& p) const { return MarkerPart(p); }
    };
    return std::visit(Visitor{sprites}, piece);
}

}  // namespace

// Adds to the sprite list without clearing it, so one list can gather the sprites of several
// chunks.
engine::ObjectTemplate BuildChunkTemplate(const ChunkSpec& chunk, Sprites& sprites) {
    std::vector<PartBuilder> parts;
    for (const PieceSpec& piece : chunk.pieces) {
        parts.push_back(Part(piece, sprites));
    }
    return {chunk.name, [size = chunk.size, parts = std::move(parts)](SceneObject& root) {
                // Set before the parts run, so the chunk's size is already on the root when their
                // behaviours are added.
                root.AddComponent<ChunkCaracs>().size = size;
                for (const PartBuilder& part : parts) {
                    part(root);
                }
            }};
}

}  // namespace content
