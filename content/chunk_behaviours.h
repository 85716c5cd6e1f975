#pragma once
// The behaviours a chunk file may put on its objects, by the name the file gives ("GemBehavior",
// "PushPowerUp", "RotateScript"), so the chunk loader needs to know nothing of them. Whoever owns
// a behaviour registers a factory for it at start, before the chunk files are loaded: the loader
// refuses a file that names a behaviour nobody registered. The parameters each piece type hands
// its factory are listed in content/chunks/README.md. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class SceneObject;
}

namespace content {

class ChunkBehaviours {
public:
    /// Adds the behaviour to `object` (a fresh part of a chunk copy being built) and sets it up
    /// from `params`, which the loader has already checked.
    using Factory = std::function<void(engine::SceneObject& object, const nlohmann::json& params)>;

    ChunkBehaviours() = delete;

    /// Registers `factory` under `name`, replacing an earlier one. Templates already loaded keep
    /// the factory they were loaded with.
    static void Register(std::string name, Factory factory);
    /// The factory registered under `name`, or nullptr.
    static const Factory* Find(std::string_view name);
};

}  // namespace content
