#pragma once
// Streams the endless road: a behaviour on the road root, whose children are the chunks, laid
// edge to edge along x. A reset rebuilds the start of the road behind the permanent first child;
// during a run a random chunk is added at the front whenever the bike comes within 20 units of
// it (at most one per frame), unless the first launch's tutorial has not begun yet (the stored
// "FIRSTLAUNCH", read as each run begins). Chunks remove themselves behind the bike (ChunkCaracs).
//
// Chunks[2] is the piece a reset lays behind the start; the spawner picks among indices 1 to
// chunksAmount - 1; index 0 is never placed here. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/world.h"

class ChunkManager : public engine::Behaviour {
public:
    /// How close the bike may come to the front chunk before another is added.
    static constexpr float kSpawnDistance = 20.0f;
    /// Where a reset lays its copies of Chunks[2].
    static constexpr engine::Vec2 kResetPiecePosition{-3.0f, 0.0f};
    /// The index of the piece a reset lays behind the start.
    static constexpr int kResetPiece = 2;

    /// How many chunks a reset lays after the first child.
    std::int32_t initialChunksAmount = 0;
    /// The bike.
    engine::SceneObject* Player = nullptr;
    /// The chunk templates; each builds a ChunkCaracs on its root. At least three.
    std::vector<engine::ObjectTemplate> Chunks;
    /// The spawner's exclusive upper bound; the number of templates from start on.
    std::int32_t chunksAmount = 0;
    /// The chunk placed last. Until the first reset it is nullptr, which stands for template
    /// Chunks[2] itself, lying where it was made (at the origin).
    engine::SceneObject* activeChunk = nullptr;
    /// The templates the spawner lays first after each reset, in this order, instead of random
    /// ones (a race against a ghost rides the ghost's road); an index the spawner may not pick
    /// is replaced by a random one. After them the picks are random.
    std::vector<std::int32_t> plannedChunks;

    void Start() override;
    void Update() override;

    /// Destroys every child but the first (at the end of the frame), then lays
    /// initialChunksAmount times a copy of Chunks[2] at (-3, 0) and a spawned chunk.
    void ResetRoad();
    /// Adds a copy of a random template, Chunks[1] to Chunks[chunksAmount - 1], edge to edge
    /// after activeChunk, and makes it the front.
    void SpawnChunk();
    /// The template index of every chunk the spawner laid since the last reset, in order.
    const std::vector<std::int32_t>& LaidChunks() const { return laid_; }

private:
    /// Writes an error line and returns false when there are fewer than three templates.
    bool HasTemplates() const;
    /// A copy of Chunks[index] at world (x, y), unrotated, as the last child of the root.
    engine::SceneObject& Place(int index, engine::Vec2 position);
    /// The length of Chunks[index], read from an inert copy that goes at the end of the frame.
    float TemplateSize(int index);

    /// The stored "FIRSTLAUNCH" is 1, as read when the current run began.
    bool firstLaunchDone_ = false;
    std::vector<std::int32_t> laid_;
    bool wasInRun_ = false;
};
