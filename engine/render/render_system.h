#pragma once
// Draws the frame: owns the render target (the window's SDL renderer, an off-screen software
// surface for headless screenshots, or nothing at all for plain headless runs) and calls the
// draw passes that the world renderer, the UI and the immediate GUI register, in pass order.
// Main thread only.
//
// It also simulates the particle systems, in LateFrame, whatever the target (headless runs too).
// Particle systems and renderers join the system of their engine when they are attached, so
// those attached while an engine has no render system are never simulated or drawn.
// The window of ForWindow may close before the system goes (at exit), but no frame may be run
// after that.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine_system.h"
#include "engine/platform/letterbox.h"
#include "engine/render/pixel_transform.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Engine;
class ParticleSystem;
class Renderer;
class SdlWindow;
struct SoftwarePixels;
class Sprite;
class SpriteBatch;
class SpriteTextures;
class WorldPass;

/// Sprites rasterised for drawing, their texels, and the time that took (on whichever thread).
struct SpritesRasterised {
    std::int64_t sprites = 0;
    std::int64_t texels = 0;
    double seconds = 0.0;
};

/// What a draw pass works with. `renderer` is never null inside a pass.
struct RenderContext {
    SDL_Renderer* renderer = nullptr;
    Letterbox box;  ///< where the 1080 x 1920 reference canvas lies on the target
    /// The pixels `renderer` draws into, where the render system's sprite batches blend into
    /// them themselves (an off-screen target); null elsewhere.
    SoftwarePixels* pixels = nullptr;
};

class RenderSystem : public EngineSystem {
public:
    /// Pass orders: lower draws first.
    static constexpr int kWorldPass = 100;
    static constexpr int kUiPass = 200;
    static constexpr int kGuiPass = 300;

    /// Draws into the window (presenting stays the window's job).
    static std::unique_ptr<RenderSystem> ForWindow(Engine& engine, SdlWindow& window);
    /// Which frames an off-screen system draws: by default only those a screenshot was asked
    /// for, so that a long headless run pays for the frames it keeps and no others.
    enum class OffscreenFrames { Screenshots, All };
    /// Draws with SDL's software renderer into an off-screen surface of the given size; needs no
    /// display. Throws std::invalid_argument for a size that is not positive, PlatformError when
    /// SDL cannot make the surface.
    static std::unique_ptr<RenderSystem> Offscreen(
        Engine& engine, int width, int height,
        OffscreenFrames frames = OffscreenFrames::Screenshots);
    /// Draws nothing; passes are never called.
    static std::unique_ptr<RenderSystem> Null(Engine& engine);
    ~RenderSystem() override;

    /// Registers a pass for the lifetime of the system (there is no removal): what it captures
    /// must outlive the system, which the Engine removes after the world at exit. Passes of
    /// equal order run in the order they were added; a pass added while drawing takes part from
    /// the next frame.
    void AddPass(int order, std::function<void(const RenderContext&)> draw);
    bool Drawing() const { return target_ != nullptr; }

    /// Writes a PNG of the frame with this frame number (0-based, as in scripts) once it is drawn.
    /// The null system cannot: it writes an error line instead, as it does for a frame that has
    /// already been drawn or a file that cannot be written.
    void RequestScreenshot(std::filesystem::path file, std::int64_t frame);
    /// One line for each screenshot asked for that is not written: it could not be (see
    /// RequestScreenshot), or its frame has not been drawn yet. Empty when all went well; a run
    /// that ends with lines here has failed.
    std::vector<std::string> ScreenshotProblems() const;

    /// Draws a sprite from inside a pass (a UI image, say): `toPixels` maps sprite units to
    /// target pixels, `tint` multiplies its colours. The sprite is rasterised at that size (in
    /// this frame, the first time it is drawn at all).
    void DrawSprite(const std::shared_ptr<const Sprite>& sprite, const PixelTransform& toPixels,
                    Color tint = {});

    /// Has the texture for drawing a sprite so (as DrawSprite would) made in the background, for
    /// a later frame: for what is about to show (a UI image that its panel group hides).
    void PrepareSprite(const std::shared_ptr<const Sprite>& sprite, const PixelTransform& toPixels);

    /// Has the world's sprites that a scene will show made in the background, in their order, at
    /// the density a camera of this size (half the visible height, in world units) shows them at
    /// scale 1.
    void PrepareWorldSprites(const std::vector<std::shared_ptr<const Sprite>>& sprites,
                             float cameraSize);

    /// What has been rasterised for this system's target so far (none without one).
    SpritesRasterised Rasterised() const;

    /// Advances the particle systems by the frame's scaled time.
    void LateFrame() override;
    void Render() override;

private:
    friend class ParticleSystem;
    friend class Renderer;
    class Target;
    class WindowTarget;
    class OffscreenTarget;
    struct Pass {
        int order;
        std::function<void(const RenderContext&)> draw;
    };
    struct Screenshot {
        std::filesystem::path file;
        std::int64_t frame;
    };

    RenderSystem(Engine& engine, std::unique_ptr<Target> target);
    void Insert(Pass pass);
    void TakeScreenshots(const RenderContext& context);
    /// Logs a screenshot that is not written and keeps it for ScreenshotProblems.
    void Fail(std::string problem);
    /// A batch over the whole target, for one sprite of a pass; the target must be there.
    SpriteBatch TargetBatch();

    Engine& engine_;
    ComponentRegistry<ParticleSystem> particles_;
    ComponentRegistry<Renderer> renderers_;
    std::unique_ptr<Target> target_;  // none: the null system
    std::unique_ptr<SpriteTextures> textures_;
    std::unique_ptr<WorldPass> worldPass_;
    std::vector<Pass> passes_;
    std::vector<Pass> passesToAdd_;
    std::vector<Screenshot> screenshots_;
    std::vector<std::string> screenshotFailures_;
    bool drawing_ = false;
};

}  // namespace engine
