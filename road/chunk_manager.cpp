// Templates are recipes, not objects, so a template's length is only known from a copy: a new
// chunk is made first and placed once its ChunkCaracs can be read, in the same call, before any
// fixed step sees it. The front before the first reset (template 2 itself) is measured on a copy
// under an inactive holder, so none of its behaviours wake.

#include "road/chunk_manager.h"

#include <string>

#include "engine/app/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_object.h"
#include "progress/game_status.h"
#include "road/chunk_caracs.h"

namespace {

float SizeOf(const engine::SceneObject& chunk) {
    const auto* caracs = chunk.GetComponent<ChunkCaracs>();
    return caracs ? caracs->size : 0.0f;
}

float FrontX(const engine::SceneObject* front) {
    return front ? front->GetTransform().Position().x : 0.0f;
}

}  // namespace

void ChunkManager::Start() {
    chunksAmount = static_cast<std::int32_t>(Chunks.size());
    activeChunk = nullptr;  // template Chunks[2] itself
    if (GetEngine().GetPrefs().GetInt("FIRSTLAUNCH", 0) == 1) {
        ResetRoad();
    }
}

void ChunkManager::Update() {
    const bool inRun = GameStatus::gameState == GameStatus::GameState::GAME;
    if (inRun && !wasInRun_) {
        // Read when a run begins, not in every frame: the tutorial writes it before its run.
        firstLaunchDone_ = GetEngine().GetPrefs().GetInt("FIRSTLAUNCH", 0) == 1;
    }
    wasInRun_ = inRun;
    if (!inRun || !firstLaunchDone_ || !Player) {
        return;
    }
    if (Player->GetTransform().Position().x > FrontX(activeChunk) - kSpawnDistance) {
        SpawnChunk();
    }
}

void ChunkManager::ResetRoad() {
    if (!HasTemplates()) {
        return;
    }
    engine::Transform& root = GetTransform();
    // Destruction waits for the end of the frame: the count does not shrink meanwhile.
    for (int i = 1; i < root.ChildCount(); ++i) {
        GetWorld().Destroy(root.Child(i)->Object());
    }
    activeChunk = root.ChildCount() > 0 ? &root.Child(0)->Object() : nullptr;
    laid_.clear();
    for (int i = 0; i < initialChunksAmount; ++i) {
        Place(kResetPiece, kResetPiecePosition);
        SpawnChunk();
    }
}

void ChunkManager::SpawnChunk() {
    if (!HasTemplates()) {
        return;
    }
    const std::size_t next = laid_.size();
    const bool planned = next < plannedChunks.size() && plannedChunks[next] >= 1 &&
                         plannedChunks[next] < chunksAmount;
    const int index =
        planned ? plannedChunks[next] : GetEngine().GetRandom().Range(1, chunksAmount);
    laid_.push_back(index);
    const float frontSize = activeChunk ? SizeOf(*activeChunk) : TemplateSize(kResetPiece);
    const float frontX = FrontX(activeChunk);
    engine::SceneObject& chunk = Place(index, {frontX, 0.0f});
    chunk.GetTransform().SetPosition({frontX + 0.5f * frontSize + 0.5f * SizeOf(chunk), 0.0f});
    activeChunk = &chunk;
}

bool ChunkManager::HasTemplates() const {
    if (Chunks.size() > static_cast<std::size_t>(kResetPiece) && chunksAmount > 1 &&
        static_cast<std::size_t>(chunksAmount) <= Chunks.size()) {
        return true;
    }
    GetEngine().GetLog().Error(
        "ChunkManager: needs at least three chunk templates and 1 < "
        "chunksAmount <= their number; has " +
        std::to_string(Chunks.size()) + " and chunksAmount " + std::to_string(chunksAmount));
    return false;
}

engine::SceneObject& ChunkManager::Place(int index, engine::Vec2 position) {
    engine::SceneObject& chunk = GetWorld().Instantiate(Chunks[index], &GetTransform());
    engine::Transform& transform = chunk.GetTransform();
    transform.SetPosition(position);
    transform.SetRotation(0.0f);
    return chunk;
}

float ChunkManager::TemplateSize(int index) {
    engine::SceneObject& holder = GetWorld().CreateObject("ChunkTemplateProbe");
    holder.SetActive(false);
    const float size = SizeOf(GetWorld().Instantiate(Chunks[index], &holder.GetTransform()));
    GetWorld().Destroy(holder);
    return size;
}
