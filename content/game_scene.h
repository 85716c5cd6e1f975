#pragma once
// The game scene (build index 1): the controller, the bike, the camera and background, the road,
// the sounds and music, and the canvas with the eight screens, all wired together.

#include <memory>
#include <string>

#include "content/chunk_loader.h"
#include "game/game_controller.h"

namespace engine {
class World;
}

namespace content {

inline constexpr int kGameSceneIndex = 1;
/// Half the visible height of the game's world at rest, in world units.
inline constexpr float kCameraSize = 7.0f;

class SoundBank;

struct GameSceneOptions {
    RoadTemplates road;
    /// The clips, rendered since the game started.
    std::shared_ptr<SoundBank> sounds;
    GameController::LoginServer loginServer;
    /// The game's pages that the settings screen opens ("": none set).
    std::string facebookLink;
    std::string twitterLink;
};

void BuildGameScene(engine::World& world, const GameSceneOptions& options);

}  // namespace content
