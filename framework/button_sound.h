#pragma once
// The template's default button click. The framework does not know the game's sound player: the
// game puts a component implementing ButtonClickSound on its scene object tagged
// "SoundsManager", and every template button and dialog plays its click through that. A scene
// without one clicks silently. Main thread only.

namespace engine {
class World;
}

namespace framework {

class ButtonClickSound {
public:
    virtual ~ButtonClickSound() = default;
    virtual void PlayButtonClick() = 0;
};

/// The tag of the scene object that carries the click sound.
inline constexpr const char* kSoundsManagerTag = "SoundsManager";

/// Plays the default button click of `world`'s scene, if it has one.
void PlayButtonSound(engine::World& world);

}  // namespace framework
