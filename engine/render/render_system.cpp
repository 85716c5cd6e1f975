/*
 * Draws frames into a window, an off-screen surface or nowhere, and saves the screenshots asked
 * for. The target chosen at construction decides which: without one there are no textures and no
 * world pass, and the drawing calls return early, while LateFrame still steps the particles.
 * Render runs the passes in ascending order, the world among them, and then serves the screenshots
 * due. Requests that fail are logged and remembered, so that ScreenshotProblems can list them
 * together with those still waiting.
 */
#include "engine/render/render_system.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/app/engine.h"
#include "engine/platform/png_file.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/sprite_textures.h"
#include "engine/render/world_pass.h"
#include "engine/scene/world.h"

namespace engine {

/// Where frames are drawn.
class RenderSystem::Target {
public:
    virtual ~Target() = default;
    virtual SDL_Renderer* Renderer() const = 0;
    virtual Letterbox Box() const = 0;
    /// The pixels drawn into, where they may be written directly.
    virtual SoftwarePixels* Pixels() { return nullptr; }
    /// False: only frames with a screenshot due are drawn.
    virtual bool EveryFrame() const = 0;
};

// Borrows the window, which must outlive this target.
class RenderSystem::WindowTarget : public Target {
public:
    explicit WindowTarget(SdlWindow& window) : window_(window) {}
    SDL_Renderer* Renderer() const override { return window_.Renderer(); }
    // Read every frame: resizing the window moves the canvas.
    Letterbox Box() const override { return window_.Box(); }
    bool EveryFrame() const override { return true; }

private:
    SdlWindow& window_;
};

// Owns a surface and the software renderer that draws into it; pixels_ points at the same surface,
// so that painters can write its pixels directly. Copying is deleted because two owners would free
// both twice.
class RenderSystem::OffscreenTarget : public Target {
public:
    OffscreenTarget(int width, int height, bool everyFrame)
        : box_(Letterbox::Fit(width, height)), everyFrame_(everyFrame) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) {
            throw PlatformError("cannot make a " + std::to_string(width) + " x " +
                                std::to_string(height) + " off-screen surface: " + SDL_GetError());
        }
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            // A throwing constructor does not run the destructor, so the surface is freed by hand.
            // The error text is copied first, since later SDL calls may overwrite it.
            std::string error = SDL_GetError();
            SDL_FreeSurface(surface_);
            throw PlatformError("cannot make a software renderer: " + error);
        }
        pixels_.target = surface_;
    }
    ~OffscreenTarget() override {
        // The renderer goes first because it draws into the surface.
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    SDL_Renderer* Renderer() const override { return renderer_; }
    Letterbox Box() const override { return box_; }
    SoftwarePixels* Pixels() override { return &pixels_; }
    bool EveryFrame() const override { return everyFrame_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SoftwarePixels pixels_;
    Letterbox box_;
    bool everyFrame_;
};

std::unique_ptr<RenderSystem> RenderSystem::ForWindow(Engine& engine, SdlWindow& window) {
    return std::unique_ptr<RenderSystem>(
        new RenderSystem(engine, std::make_unique<WindowTarget>(window)));
}

std::unique_ptr<RenderSystem> RenderSystem::Offscreen(Engine& engine, int width, int height,
                                                      OffscreenFrames frames) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("off-screen target size must be positive, got " +
                                    std::to_string(width) + " x " + std::to_string(height));
    }
    return std::unique_ptr<RenderSystem>(new RenderSystem(
        engine, std::make_unique<OffscreenTarget>(width, height, frames == OffscreenFrames::All)));
}

std::unique_ptr<RenderSystem> RenderSystem::Null(Engine& engine) {
    return std::unique_ptr<RenderSystem>(new RenderSystem(engine, nullptr));
}

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<Target> target)
    : engine_(engine), target_(std::move(target)) {
    // From here on textures_ and worldPass_ exist exactly when target_ does, which is why other
    // methods test target_ before using them.
    if (!target_) {
        return;
    }
    // Frames drawn only for screenshots show every sprite as it is, whatever the worker has made.
    textures_ = std::make_unique<SpriteTextures>(target_->Renderer(), engine_.GetLog(),
                                                 !target_->EveryFrame());
    worldPass_ =
        std::make_unique<WorldPass>(engine_.GetWorld(), particles_, renderers_, *textures_);
    // The pass captures this, so the render system must stay at one address for as long as the
    // pass is kept.
    AddPass(kWorldPass, [this](const RenderContext& context) { worldPass_->Draw(context); });
}

// Defined here, where Target is a complete type, as destroying a unique_ptr to it requires.
RenderSystem::~RenderSystem() = default;

void RenderSystem::Insert(Pass pass) {
    // upper_bound puts a pass behind those of equal order, so ties draw in the order they were
    // added: a new 10 among 0, 10, 20 goes between 10 and 20.
    auto after = std::upper_bound(passes_.begin(), passes_.end(), pass.order,
                                  [](int order, const Pass& p) { return order < p.order; });
    passes_.insert(after, std::move(pass));
}

void RenderSystem::AddPass(int order, std::function<void(const RenderContext&)> draw) {
    // A pass may add passes while Render loops over passes_; inserting at once would invalidate
    // that loop's iterators. Queued ones join at the next frame that is drawn.
    if (drawing_) {
        passesToAdd_.push_back({order, std::move(draw)});
    } else {
        Insert({order, std::move(draw)});
    }
}

void RenderSystem::RequestScreenshot(std::filesystem::path file, std::int64_t frame) {
    if (!target_) {
        Fail("no screenshot of frame " + std::to_string(frame) + " to " + file.string() +
             ": this run draws nothing (headless runs need the off-screen renderer for "
             "screenshots)");
        return;
    }
    screenshots_.push_back({std::move(file), frame});
}

// Logs the problem at once and keeps it for ScreenshotProblems; the log line comes first because
// the text is then moved away.
void RenderSystem::Fail(std::string problem) {
    engine_.GetLog().Error(problem);
    screenshotFailures_.push_back(std::move(problem));
}

std::vector<std::string> RenderSystem::ScreenshotProblems() const {
    std::vector<std::string> problems = screenshotFailures_;
    const std::int64_t drawn = engine_.GetTime().FrameCount();
    // Whatever is still in screenshots_ was neither written nor failed, so its frame never came.
    for (const Screenshot& shot : screenshots_) {
        problems.push_back("no screenshot to " + shot.file.string() + ": the run ended after " +
                           std::to_string(drawn) + " frames, before frame " +
                           std::to_string(shot.frame));
    }
    return problems;
}

void RenderSystem::DrawSprite(const std::shared_ptr<const Sprite>& sprite,
                              const PixelTransform& toPixels, Color tint) {
    if (target_) {
        TargetBatch().AddSprite(sprite, toPixels, tint);
    }
}

void RenderSystem::PrepareSprite(const std::shared_ptr<const Sprite>& sprite,
                                 const PixelTransform& toPixels) {
    if (target_) {
        TargetBatch().Prepare(sprite, toPixels);
    }
}

SpriteBatch RenderSystem::TargetBatch() {
    SDL_Renderer* renderer = target_->Renderer();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // The batch is built anew for each call, with the output size read at that moment, so a
    // resized window is taken into account.
    return {renderer,
            target_->Pixels(),
            *textures_,
            {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}};
}

void RenderSystem::PrepareWorldSprites(const std::vector<std::shared_ptr<const Sprite>>& sprites,
                                       float cameraSize) {
    // The negated comparison also turns away a NaN size, and zero would divide by zero below.
    if (!target_ || !(cameraSize > 0.0f)) {
        return;
    }
    // cameraSize is half the visible height in world units: at box scale 1 and a size of 5, the
    // view is 10 units high and a unit takes a tenth of kReferenceHeight.
    const float pixelsPerUnit = target_->Box().scale * kReferenceHeight / 2.0f / cameraSize;
    // Each new sprite goes to the front of the worker's queue: the first listed is made first.
    for (auto sprite = sprites.rbegin(); sprite != sprites.rend(); ++sprite) {
        textures_->Prepare(*sprite, pixelsPerUnit, SpriteDensity::Exact);
    }
}

SpritesRasterised RenderSystem::Rasterised() const {
    return textures_ ? textures_->Rasterised() : SpritesRasterised{};
}

void RenderSystem::LateFrame() {
    const float dt = engine_.GetTime().DeltaTime();
    // No time passes at a dt of 0, so particles neither move nor use up random numbers.
    if (dt > 0.0f) {
        WorldPass::SimulateParticles(particles_, dt, engine_.GetRandom());
    }
}

void RenderSystem::Render() {
    if (!target_) {
        return;
    }
    // Frames are numbered from 0: a FrameCount of 1 means frame 0. TakeScreenshots must use the
    // same numbering.
    const std::int64_t frame = engine_.GetTime().FrameCount() - 1;
    // Overdue requests count as well, so that the frame is drawn and TakeScreenshots can report
    // them as failed.
    if (!target_->EveryFrame() &&
        std::none_of(screenshots_.begin(), screenshots_.end(),
                     [frame](const Screenshot& shot) { return shot.frame <= frame; })) {
        return;
    }
    for (Pass& pass : passesToAdd_) {
        Insert(std::move(pass));
    }
    passesToAdd_.clear();

    textures_->TakeFinished();
    const RenderContext context{target_->Renderer(), target_->Box(), target_->Pixels()};
    // A clip rectangle left over from the last frame would cut off this one, also for painters
    // that ask SoftwarePixels::Clip.
    SDL_RenderSetClipRect(context.renderer, nullptr);
    // The world pass paints every pixel. A graphics card clears for nothing (and a tiled one
    // then need not load the last frame); the software renderer would write each pixel twice.
    SDL_RendererInfo info;
    // When the query fails, info holds nothing usable; the short circuit skips reading it and the
    // target is cleared.
    if (SDL_GetRendererInfo(context.renderer, &info) != 0 ||
        !(info.flags & SDL_RENDERER_SOFTWARE)) {
        SDL_SetRenderDrawColor(context.renderer, 0, 0, 0, 255);
        SDL_RenderClear(context.renderer);
    }
    drawing_ = true;
    for (const Pass& pass : passes_) {
        pass.draw(context);
    }
    drawing_ = false;
    // The pixels are read back from the renderer, so this has to follow the last pass.
    TakeScreenshots(context);
}

void RenderSystem::TakeScreenshots(const RenderContext& context) {
    const std::int64_t frame = engine_.GetTime().FrameCount() - 1;
    Log& log = engine_.GetLog();
    // The predicate does the work and returns true once a request is settled, written or failed,
    // so each is tried only once. Fail appends to another list, which leaves screenshots_
    // untouched during the erase.
    std::erase_if(screenshots_, [&](const Screenshot& shot) {
        if (shot.frame > frame) {
            return false;
        }
        // Asking for frame 3 while frame 5 is being drawn ends here.
        if (shot.frame < frame) {
            Fail("no screenshot to " + shot.file.string() + ": frame " +
                 std::to_string(shot.frame) + " was drawn before it was asked for");
            return true;
        }
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(context.renderer, &w, &h);
        // The surface has the format that is read back, so rows go in unconverted, and it covers
        // the whole output, letterbox bars included.
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        std::error_code ec;
        if (shot.file.has_parent_path()) {
            // With an error_code this does not throw; the attempt goes on to SavePng, whose
            // message is the one reported.
            std::filesystem::create_directories(shot.file.parent_path(), ec);
        }
        std::string error;
        if (!pixels || SDL_RenderReadPixels(context.renderer, nullptr, SDL_PIXELFORMAT_RGB24,
                                            pixels->pixels, pixels->pitch) != 0) {
            error = SDL_GetError();
        } else {
            error = SavePng(pixels, shot.file);
        }
        if (!error.empty()) {
            Fail("cannot write the screenshot of frame " + std::to_string(frame) + " to " +
                 shot.file.string() + ": " + error);
        } else {
            log.Info("screenshot of frame " + std::to_string(frame) + " written to " +
                     shot.file.string());
        }
        // SDL_FreeSurface accepts null, so this also covers a surface that could not be made.
        SDL_FreeSurface(pixels);
        return true;
    });
}

}  // namespace engine
