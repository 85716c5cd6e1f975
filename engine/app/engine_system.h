#pragma once
// A host facility that takes part in the frame (physics, UI, tweens, immediate GUI, rendering,
// HTTP). The Engine calls each hook at its point of the frame, systems in the order they were
// added; every hook is optional. Hooks run on the main thread.

namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// After this frame's input is applied, before the fixed steps (UI events, HTTP polling).
    virtual void BeginFrame() {}
    /// Inside each fixed step, after the behaviours' FixedUpdate (the physics step).
    virtual void FixedStep() {}
    /// After the routine point (tweens).
    virtual void LateFrame() {}
    /// In the GUI pass, after the behaviours' OnGUI.
    virtual void Gui() {}
    virtual void Render() {}
    /// After end-of-frame destruction.
    virtual void EndFrame() {}
};

}  // namespace engine
