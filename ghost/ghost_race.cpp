// The ghost keeps time by fixed steps, as the physics does: a race's pose k is where the bike
// stood after k steps, recorded at the start of step k + 1 (behaviours step before the physics),
// and the ghost shows pose n once the player's race has taken n steps. So it rides exactly
// alongside a player who rides exactly as the best race did, at any frame rate, and stands
// still while the game is paused.

#include "ghost/ghost_race.h"

#include <string>

#include "engine/app/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "ghost/ghost_file.h"

namespace {

/// The score counts a point for every three units of distance.
constexpr float kUnitsPerPoint = 3.0f;

}  // namespace

std::filesystem::path GhostRace::FilePath() {
    return GetEngine().GetApplication().PersistentDataPath() / ghost::kGhostFileName;
}

void GhostRace::LoadBest() {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    try {
        best_ = ghost::ReadGhostFile(FilePath());
    } catch (const ghost::GhostFileError& error) {
        GetEngine().GetLog().Error(std::string(error.what()) +
                                   "; the races go on without a ghost, and the file stays until "
                                   "a race sets a new best");
    }
}

std::vector<std::int32_t> GhostRace::StartRace(std::int32_t bestScore) {
    LoadBest();
    if (best_ && best_->score > bestScore) {
        GetEngine().GetLog().Info(FilePath().string() + " holds a race of " +
                                  std::to_string(best_->score) + ", above the best score of " +
                                  std::to_string(bestScore) +
                                  " (the data was cleared): no ghost rides until a new best");
        best_.reset();
    }
    racing_ = true;
    steps_ = 0;
    recording_ = {};
    riding_ = best_ && !best_->poses.empty() && GetEngine().GetPrefs().GetInt(kSwitchKey, 1) != 0;
    if (!riding_) {
        HideGhost();
        return {};
    }
    DressGhost();
    return best_->chunks;
}

void GhostRace::FinishRace(std::int32_t score, bool newBest,
                           const std::vector<std::int32_t>& road) {
    if (!racing_) {
        return;
    }
    racing_ = false;
    riding_ = false;
    HideGhost();
    if (!newBest) {
        return;
    }
    recording_.score = score;
    recording_.chunks = road;
    try {
        ghost::WriteGhostFile(FilePath(), recording_);
    } catch (const ghost::GhostFileError& error) {
        GetEngine().GetLog().Error(std::string(error.what()) +
                                   "; the new best race rides as the ghost until the game ends");
    }
    best_ = std::move(recording_);
    recording_ = {};
}

bool GhostRace::GhostShown() const {
    return ghostBike_ && ghostBike_->ActiveSelf();
}

void GhostRace::FixedUpdate() {
    if (!racing_ || !Bike) {
        return;
    }
    if (recording_.poses.size() < ghost::kMaxGhostSteps) {
        const engine::Transform& bike = Bike->GetTransform();
        recording_.poses.push_back({bike.Position(), bike.Rotation(), FrontWheel->LocalPosition(),
                                    FrontWheel->LocalRotation(), RearWheel->LocalPosition(),
                                    RearWheel->LocalRotation()});
    }
    ++steps_;
}

void GhostRace::Update() {
    if (!riding_) {
        return;
    }
    if (steps_ >= best_->poses.size()) {
        // The best race ended here.
        HideGhost();
        return;
    }
    const ghost::GhostPose& pose = best_->poses[steps_];
    ghostBike_->SetActive(true);
    engine::Transform& body = ghostBike_->GetTransform();
    body.SetPosition(pose.bike);
    body.SetRotation(pose.bikeAngle);
    ghostFront_->SetLocalPosition(pose.frontWheel);
    ghostFront_->SetLocalRotation(pose.frontWheelAngle);
    ghostRear_->SetLocalPosition(pose.rearWheel);
    ghostRear_->SetLocalRotation(pose.rearWheelAngle);

    if (leadLabel_) {
        const auto lead =
            static_cast<int>((pose.bike.x - Bike->GetTransform().Position().x) / kUnitsPerPoint);
        leadLabel_->Object().SetActive(lead >= 1);
        if (lead >= 1) {
            leadLabel_->SetText(kLeadCaption + std::to_string(lead));
        }
    }
}

void GhostRace::DressGhost() {
    auto* bodyLook = Bike->GetComponent<engine::SpriteRenderer>();
    auto* wheelLook = FrontWheel->Object().GetComponent<engine::SpriteRenderer>();
    if (!ghostBike_) {
        engine::World& world = GetWorld();
        ghostBike_ = &world.CreateObject("GhostBike");
        ghostBike_->AddComponent<engine::SpriteRenderer>();
        ghostFront_ =
            &world.CreateObject("GhostFrontWheel", &ghostBike_->GetTransform()).GetTransform();
        ghostRear_ =
            &world.CreateObject("GhostRearWheel", &ghostBike_->GetTransform()).GetTransform();
        for (engine::Transform* wheel : {ghostFront_, ghostRear_}) {
            wheel->Object().AddComponent<engine::SpriteRenderer>();
        }
        if (MakeLeadLabel) {
            leadLabel_ = &MakeLeadLabel();
        }
    }
    // In the looks of the bike the player rides now, just under it: the ghost is drawn behind.
    auto& body = ghostBike_->Get<engine::SpriteRenderer>();
    if (bodyLook) {
        body.SetSprite(bodyLook->GetSprite());
        body.SetSortingOrder(bodyLook->SortingOrder() - 2);
    }
    body.SetColor(tint);
    for (engine::Transform* wheel : {ghostFront_, ghostRear_}) {
        auto& look = wheel->Object().Get<engine::SpriteRenderer>();
        if (wheelLook) {
            look.SetSprite(wheelLook->GetSprite());
            look.SetSortingOrder(body.SortingOrder() + 1);
        }
        look.SetColor(tint);
    }
    HideGhost();
}

void GhostRace::HideGhost() {
    if (ghostBike_) {
        ghostBike_->SetActive(false);
    }
    if (leadLabel_) {
        leadLabel_->Object().SetActive(false);
    }
}
