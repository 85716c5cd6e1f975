#pragma once
// Input scripts and recordings: one action a line, `<frame> <action> [arguments]`, frames counted
// from 0, '#' starts a comment. Actions:
//   down | down-at X Y | move X Y | up | tap NAME | touches N
//   key NAME | key-down NAME | key-up NAME | pad BUTTON | pad-down BUTTON | pad-up BUTTON
//   pause | resume | quit | dt SECONDS | seed N
// Positions are canvas reference units (1080 x 1920, origin bottom left). `tap`, `key` and `pad`
// press in their frame and release in the next; `key-down` and `pad-down` hold until the
// matching `-up`. `dt` sets that frame's real duration (recordings write
// one per frame); `seed` (frame 0) seeds the random generator, so a recording replays exactly.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/frame_input.h"

namespace engine {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptAction {
    enum class Kind {
        Down,
        DownAt,
        Move,
        Up,
        Tap,
        Key,
        KeyDown,
        KeyUp,
        Pad,
        PadDown,
        PadUp,
        Touches,
        Pause,
        Resume,
        Quit,
        Dt,
        Seed
    };
    std::int64_t frame = 0;
    Kind kind = Kind::Down;
    Vec2 position;
    std::string name;  ///< Tap: element name; Key*: key name; Pad*: pad button name
    int touches = 0;
    double seconds = 0.0;  ///< Dt
    std::uint64_t seed = 0;
};

class InputScript {
public:
    /// The last frame a script may name: 2^31 - 1, over a year at 60 frames a second. It leaves
    /// room for the frame after it (where a tap is released) and for the run's frame count.
    static constexpr std::int64_t kMaxFrame = 2147483647;

    /// Throws ScriptError naming source and line for anything it does not understand.
    static InputScript Parse(std::string_view text, std::string_view source);
    static InputScript Load(const std::filesystem::path& path);

    std::string Serialize() const;
    /// Appends an action; frames must not decrease.
    ScriptAction& Add(ScriptAction action) { return actions_.emplace_back(std::move(action)); }
    const std::vector<ScriptAction>& Actions() const { return actions_; }
    std::int64_t LastFrame() const;
    std::optional<std::uint64_t> Seed() const;
    bool HasQuit() const;

private:
    std::vector<ScriptAction> actions_;  // sorted by frame, stable
};

/// Turns a script into the input of each frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}
    /// The input of frame `frame` (frames are played in increasing order).
    FrameInput Next(std::int64_t frame, double defaultDelta);

private:
    InputScript script_;
    std::size_t cursor_ = 0;
    bool releasePointer_ = false;
    std::vector<Key> releaseKeys_;
    std::vector<PadButton> releasePads_;
};

/// Writes what a window session did as a script that replays it.
class InputRecorder {
public:
    explicit InputRecorder(std::uint64_t seed);
    void Record(std::int64_t frame, const FrameInput& input);
    const InputScript& Script() const { return script_; }

private:
    InputScript script_;
};

}  // namespace engine
