#pragma once
// Turns a checked chunk (chunk_spec.h) into the template the road copies: a root carrying
// ChunkCaracs with the chunk's length, and one child per road piece, gem, obstacle, boost area,
// decoration and tutorial marker. Sprites are made here, once, and shared by all copies.
//
// What a copy holds:
//  - road "Road" (tag "Road"): EdgeChainCollider + LineRenderer (the glowing line) + Road; with a
//    fill, a child "Fill" with a SpriteRenderer and its own Road (the grey body tinted darker);
//  - "Gem" (tag "Gem"): trigger CircleCollider + SpriteRenderer + ParticleSystem + the behaviour;
//  - "Spikes" / "Barrel" / "Saw" (tag "Enemy"): a solid collider + SpriteRenderer (+ spin);
//  - "Boost": trigger BoxCollider + SpriteRenderer + the behaviour;
//  - "Spinner": SpriteRenderer + the spin behaviour; "TutoStop" (tag "TutoStop"): trigger box.

#include <memory>
#include <vector>

#include "content/chunk_spec.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"

namespace content {

using Sprites = std::vector<std::shared_ptr<const engine::Sprite>>;

/// The sprites its copies show are added to `sprites`.
engine::ObjectTemplate BuildChunkTemplate(const ChunkSpec& chunk, Sprites& sprites);

}  // namespace content
