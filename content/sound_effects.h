#pragma once
// The scene's sound-effect player: one child audio source per effect, each with its synthesised
// clip (the engine hum looping), and the SoundsManager wired to them. The clips are rendered when
// this is called, once at start.

namespace engine {
class SceneObject;
}

class SoundsManager;

namespace content {

/// Tags `object` "SoundsManager" and gives it the sources and the SoundsManager (returned; owned
/// by the object like its other components).
SoundsManager& AddSoundEffects(engine::SceneObject& object);

}  // namespace content
