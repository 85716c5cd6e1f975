#pragma once
// Draws the frame: owns the render target (the window's SDL renderer, an off-screen software
// surface for headless screenshots, or nothing at all for plain headless runs) and calls the
// draw passes that the world renderer, the UI and the immediate GUI register, in pass order.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/app/engine_system.h"
#include "engine/platform/letterbox.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Engine;
class SdlWindow;

/// What a draw pass works with. `renderer` is never null inside a pass.
struct RenderContext {
    SDL_Renderer* renderer = nullptr;
    Letterbox box;  ///< where the 1080 x 1920 reference canvas lies on the target
};

class RenderSystem : public EngineSystem {
public:
    /// Pass orders: lower draws first.
    static constexpr int kWorldPass = 100;
    static constexpr int kUiPass = 200;
    static constexpr int kGuiPass = 300;

    /// Draws into the window (presenting stays the window's job).
    static std::unique_ptr<RenderSystem> ForWindow(Engine& engine, SdlWindow& window);
    /// Draws with SDL's software renderer into an off-screen surface of the given size.
    static std::unique_ptr<RenderSystem> Offscreen(Engine& engine, int width, int height);
    /// Draws nothing; passes are never called.
    static std::unique_ptr<RenderSystem> Null(Engine& engine);
    ~RenderSystem() override;

    /// Registers a pass for the lifetime of the system. Passes of equal order run in the order
    /// they were added.
    void AddPass(int order, std::function<void(const RenderContext&)> draw);
    bool Drawing() const;

    /// Writes a PNG of the frame with this frame number (0-based, as in scripts) once it is drawn.
    void RequestScreenshot(std::filesystem::path file, std::int64_t frame);

    void Render() override;
};

}  // namespace engine
