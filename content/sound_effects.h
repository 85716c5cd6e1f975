#pragma once
// The scene's sound-effect player: the SoundsManager, and under its object the group
// "SoundsContainer" (the sound switch turns it off) with one audio source per effect, each with
// its synthesised clip (the engine hum looping). The object also carries the template
// framework's button click (GameButtonClick) and the clip tables ButtonSound and OtherSound,
// filled with the same clips, which come from the game's SoundBank.

namespace engine {
class SceneObject;
}

class SoundsManager;

namespace content {

class SoundBank;

/// Tags `object` "SoundsManager" and gives it the container, the sources, the clip tables and the
/// SoundsManager (returned; owned by the object like its other components).
SoundsManager& AddSoundEffects(engine::SceneObject& object, SoundBank& clips);

/// The group that holds the effect sources of a SoundsManager made by AddSoundEffects.
engine::SceneObject& SoundsContainerOf(SoundsManager& sounds);

}  // namespace content
