#pragma once
// The template's scene loading by build index. The change itself is the world's: it happens at
// the end of the frame (engine::World::LoadScene), and an unknown index writes an error line and
// changes nothing. Through the screen fader, a black cover fades in over kFadeSeconds of real
// time first (the time scale does not slow it) and takes every press meanwhile; the scene is
// loaded when the cover is opaque, and the cover goes with the old scene. Without a tween system
// the fader loads at once. Main thread only.

namespace engine {
class World;
}

namespace framework {

class SceneLoader {
public:
    static constexpr float kFadeSeconds = 0.35f;
    /// Sorted above the game's canvases and below the channel's overlays.
    static constexpr int kFaderSortOrder = 900;

    SceneLoader() = delete;

    static void LoadScene(engine::World& world, int buildIndex);
    static void LoadSceneWithFader(engine::World& world, int buildIndex);
};

}  // namespace framework
