#pragma once
// The console's frame-rate figure: frames counted over a little more than half a second of scaled
// time, then divided by that time (the fraction dropped). It reads 0 until the first half second
// has passed and stands still while the time scale is 0. Registers its steps with the console
// that owns it; main thread only.

#include <cstdint>
#include <string>

namespace engine {
class Time;
}

namespace Utility {

class GUIConsole;

class FPSCounter {
public:
    /// Seconds of scaled time per measurement.
    static constexpr float calcRate = 0.5f;

    /// Adds the frame step to the console's onUpdateCallback and the label to its
    /// guiPassCallback. `console` must outlive the counter (it owns it).
    explicit FPSCounter(GUIConsole& console);

    std::int32_t Fps() const { return fps; }
    /// "fps:" and the figure.
    std::string Label() const;

private:
    void Update();
    void OnGUI();

    const engine::Time& time_;
    std::int32_t frameCount = 0;
    float rateDuration = 0.0f;
    std::int32_t fps = 0;
};

}  // namespace Utility
