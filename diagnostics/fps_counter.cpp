/*
 * Update runs in each console frame step, even while the console is hidden; OnGUI runs only in
 * shown passes and draws the last finished figure.
 */
#include "diagnostics/fps_counter.h"

#include "diagnostics/gui_console.h"
#include "engine/app/engine.h"

namespace Utility {
namespace {
constexpr ScreenRect kLabelRect{10.0f, 20.0f, 120.0f, 20.0f};
}  // namespace

FPSCounter::FPSCounter(GUIConsole& console) : time_(console.GetEngine().GetTime()) {
    console.onUpdateCallback.Add(LifeCircleCallback::Of(this, &FPSCounter::Update));
    console.guiPassCallback.Add(LifeCircleCallback::Of(this, &FPSCounter::OnGUI));
}

std::string FPSCounter::Label() const {
    return "fps:" + std::to_string(fps);
}

void FPSCounter::Update() {
    ++frameCount;
    rateDuration += time_.DeltaTime();
    if (rateDuration > calcRate) {
        // 31 frames in 0.51 s give 60.78, stored as 60; rateDuration exceeds calcRate here, so it
        // cannot be zero.
        fps = static_cast<std::int32_t>(static_cast<float>(frameCount) / rateDuration);
        frameCount = 0;
        rateDuration = 0.0f;
    }
}

void FPSCounter::OnGUI() {
    GUIConsole::DrawLabel(kLabelRect, Label());
}

}  // namespace Utility
