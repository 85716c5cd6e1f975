#pragma once
// The immediate-mode GUI (Dear ImGui) for diagnostics drawn over the game. Each frame it feeds
// ImGui the pointer from engine::Input, runs the registered windows in the GUI pass and draws the
// result in the render system's GUI pass over everything else. Labels may be Chinese: the font is
// engine::UiFontFile() (WenQuanYi Micro Hei) with the common simplified Chinese glyphs.
//
// The GUI starts when it is first used (Use, or the first AddWindow): only then are the font
// atlas (some 3,100 glyphs) built and ImGui frames run, so a game that never shows a GUI pays
// nothing for it. From then on ImGui calls are allowed from the frame's input step until the end
// of the GUI pass, so a behaviour may draw in OnGUI as well as through AddWindow. ImGui works in
// pixels of the render target (without one, of a 1080 x 1920 display). A press that lands on an
// ImGui window is consumed: the game does not see it.
//
// Add it with Engine::AddSystem after the RenderSystem, whose pass it registers (headless runs
// without a render system lay out the GUI all the same, nothing is drawn). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/app/engine_system.h"
#include "engine/platform/letterbox.h"

struct ImGuiContext;
struct SDL_Renderer;

namespace engine {

class Engine;
struct RenderContext;

/// Keeps a window registered with ImGuiSystem::AddWindow while it lives. Move-only; safe to
/// outlive the system.
class [[nodiscard]] GuiWindowHandle {
public:
    GuiWindowHandle() = default;
    GuiWindowHandle(GuiWindowHandle&& other) noexcept;
    GuiWindowHandle& operator=(GuiWindowHandle&& other) noexcept;
    GuiWindowHandle(const GuiWindowHandle&) = delete;
    GuiWindowHandle& operator=(const GuiWindowHandle&) = delete;
    ~GuiWindowHandle() { Remove(); }

    /// The window is not drawn any more, from this moment on (a removal during the GUI pass
    /// skips it if its turn has not come).
    void Remove();
    bool Active() const;

private:
    friend class ImGuiSystem;
    struct Registry;
    GuiWindowHandle(std::weak_ptr<Registry> registry, std::uint64_t id)
        : registry_(std::move(registry)), id_(id) {}
    std::weak_ptr<Registry> registry_;
    std::uint64_t id_ = 0;
};

class ImGuiSystem : public EngineSystem {
public:
    /// Glyph height in target pixels.
    static constexpr float kFontPixels = 25.0f;

    /// Creates the ImGui context; the font atlas waits for the first use.
    explicit ImGuiSystem(Engine& engine);
    ~ImGuiSystem() override;
    ImGuiSystem(const ImGuiSystem&) = delete;
    ImGuiSystem& operator=(const ImGuiSystem&) = delete;

    /// Runs draw in every GUI pass (in the order added) until the handle goes; draw calls
    /// ImGui::Begin / End itself. Windows added during the pass first run in the next one.
    /// Uses the GUI (see Use).
    GuiWindowHandle AddWindow(std::function<void()> draw);
    /// Starts the GUI unless it runs already: builds the font atlas (a missing font writes a
    /// warning and falls back to ImGui's own font, without Chinese) and opens an ImGui frame at
    /// once, so ImGui calls are allowed from here on, in this frame too.
    void Use();
    bool InUse() const { return inUse_; }

    ImGuiContext* Context() const { return context_; }
    /// Where the reference canvas lies on the ImGui display (the last render target seen).
    const Letterbox& Box() const { return box_; }

    /// Feeds the pointer and starts the ImGui frame; consumes presses on ImGui windows.
    void BeginFrame() override;
    /// Runs the windows and ends the ImGui frame.
    void Gui() override;

private:
    void Draw(const RenderContext& context);
    void BuildFonts();
    void OpenFrame();

    Engine& engine_;
    ImGuiContext* context_ = nullptr;
    std::shared_ptr<GuiWindowHandle::Registry> registry_;
    Letterbox box_;
    SDL_Renderer* backendRenderer_ = nullptr;  // the renderer the ImGui backend draws with
    bool frameOpen_ = false;
    bool inUse_ = false;
};

}  // namespace engine
