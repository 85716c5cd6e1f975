#pragma once
// The ghost of the best race: it records every race, keeps the best one in the data folder
// (ghost/ghost_file.h) and lets a translucent ghost bike ride it again in the races after it,
// on the same road, behind the player's bike. The ghost is pictures only: it moves to the
// recorded pose of each fixed step and takes no part in the physics. While it is ahead, a label
// on the run's panel says by how much. A switch of the settings (kSwitchKey) hides it; the
// races then take a random road as ever.
//
// The game controller drives it: StartRace when a race begins, FinishRace when it ends. A
// behaviour on its own object; the bike, its wheels and the label's factory are scene
// references. The ghost bike and the label are made the first time a ghost rides. Main thread
// only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "engine/scene/behaviour.h"
#include "ghost/ghost_track.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace engine

class GhostRace : public engine::Behaviour {
public:
    /// The stored switch: 1 shows the ghost (also when absent), 0 hides it.
    static constexpr const char* kSwitchKey = "GHOST";
    /// The label's words before the lead, in score points.
    static constexpr const char* kLeadCaption = "幽灵车领先 ";

    /// The player's bike and its two wheels, children of it.
    engine::SceneObject* Bike = nullptr;
    engine::Transform* FrontWheel = nullptr;
    engine::Transform* RearWheel = nullptr;
    /// Makes the lead label (on the run's panel); called once, when a ghost first rides.
    std::function<engine::Text&()> MakeLeadLabel;
    /// The ghost's tint: the player's bike seen through.
    engine::Color tint{0.75f, 0.9f, 1.0f, 0.45f};

    /// A race begins with the bike at its start: recording starts, and when there is a best race
    /// and the switch shows it, its ghost rides. Returns the road to lay: the best race's chunks
    /// when its ghost rides, nothing otherwise. `bestScore` is the stored best score: a ghost
    /// that scored more belongs to data cleared since, and is let go (its file stays until a new
    /// best replaces it).
    std::vector<std::int32_t> StartRace(std::int32_t bestScore);
    /// The race ends with `score`. When it set a new best (`newBest`), it becomes the ghost and
    /// its file is written; `road` is the template index of every chunk laid for it.
    void FinishRace(std::int32_t score, bool newBest, const std::vector<std::int32_t>& road);

    /// The best race, once read (nothing before the first race, or when there is none).
    const std::optional<ghost::GhostTrack>& Best() const { return best_; }
    /// Whether the ghost bike shows now.
    bool GhostShown() const;
    /// The race being recorded (its poses so far; empty between races).
    const ghost::GhostTrack& Recording() const { return recording_; }

    void FixedUpdate() override;
    void Update() override;

private:
    std::filesystem::path FilePath();
    /// Reads the file the first time; a damaged one is logged and left alone.
    void LoadBest();
    /// The ghost bike in the player's bike's looks, made on first use.
    void DressGhost();
    void HideGhost();

    std::optional<ghost::GhostTrack> best_;
    bool loaded_ = false;
    bool racing_ = false;
    bool riding_ = false;  // the ghost rides this race
    std::size_t steps_ = 0;
    ghost::GhostTrack recording_;

    engine::SceneObject* ghostBike_ = nullptr;
    engine::Transform* ghostFront_ = nullptr;
    engine::Transform* ghostRear_ = nullptr;
    engine::Text* leadLabel_ = nullptr;
};
