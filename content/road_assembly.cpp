/*
 * Places the starting chunk, appends the tutorial chunks to it edge to edge when they are wanted,
 * and leaves the templates with the ChunkManager on the road root. `front` is the last chunk laid,
 * from which the next is placed.
 */
#include "content/road_assembly.h"

#include "engine/app/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "road/chunk_caracs.h"
#include "road/chunk_manager.h"

namespace content {

ChunkManager& BuildRoad(engine::World& world, RoadTemplates templates, engine::SceneObject* player,
                        int initialChunksAmount) {
    engine::SceneObject& root = world.CreateObject("Road");
    auto& manager = root.AddComponent<ChunkManager>();
    manager.initialChunksAmount = initialChunksAmount;
    manager.Player = player;
    const engine::SceneObject* front =
        &world.Instantiate(templates.chunks.at(0), &root.GetTransform());
    if (world.GetEngine().GetPrefs().GetInt("FIRSTLAUNCH", 0) != 1) {
        for (const engine::ObjectTemplate& part : templates.tutorial) {
            engine::SceneObject& chunk = world.Instantiate(part, &root.GetTransform());
            // Positions are chunk centres, so two chunks touch at half of each size: sizes 20 and
            // 30 give 10 + 15 = 25.
            const float x = front->GetTransform().Position().x +
                            0.5f * (front->GetComponent<ChunkCaracs>()->size +
                                    chunk.GetComponent<ChunkCaracs>()->size);
            chunk.GetTransform().SetPosition({x, 0.0f});
            front = &chunk;
        }
    }
    // The move comes last because the code above still reads `templates.chunks`.
    manager.Chunks = std::move(templates.chunks);
    return manager;
}

}  // namespace content
