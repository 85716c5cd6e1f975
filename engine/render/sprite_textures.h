#pragma once
// The render system's textures of sprites for one SDL renderer. Sprites are rasterised on a
// worker thread of the cache, at the density they are drawn at, so that an upright sprite is
// copied texel for pixel; a frame draws what is ready and asks for what is missing. A sprite
// drawn at a new density (the camera zooms, a carousel scales its items) keeps its old texture,
// stretched, until the new one is made. While that density keeps changing (the race camera follows
// the bike's speed), a texture drawn up to 9 % larger or 19 % smaller than it was made is drawn
// stretched and nothing is made; it is made anew at the density it is drawn at once that has
// stood still for half a second, so that a view at rest copies it 1:1 again. Only a sprite that has
// no texture at all is rasterised in the frame that draws it; Prepare asks for one beforehand, so
// that it is ready when it comes into view. Small sprites drawn at many sizes (particles) take
// their density from steps of a factor of 2^(1/4) instead, and so do all on a renderer with a
// graphics card (a window), which filters a stretched texture at no cost.
//
// Main thread only, but for the worker, which sees nothing but its queue. Where the platform has
// no threads (the browser build) there is no worker: nothing is made ahead, and each frame makes
// the first sprite asked for at a new size.
// Textures of sprites that no longer exist, or that were not drawn in the last frames, are released
// as new ones come in, and the least recently used go while all hold more than eight screens of
// texels. The textures that remain when the cache goes are left to the renderer, which frees every
// texture it made when it is destroyed: a window (and its renderer) may close before the render
// system that drew into it, and the cache must not touch the renderer then. Internal to
// engine/render; owned by the RenderSystem.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_raster.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Log;

struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;  ///< in texels
    int height = 0;
    float texelsPerUnit = 0.0f;
    /// The area of the texture in sprite units.
    SpriteBounds frame;
};

/// How a sprite's density follows the size it is drawn at.
enum class SpriteDensity {
    Exact,    ///< rasterised at the drawn density, copied 1:1
    Stepped,  ///< the next step of 2^(1/4) at or above it: kept while the size varies
};

class SpriteTextures {
public:
    /// `waitForExact`: a frame waits until every sprite it draws has its texture at the exact
    /// density (pictures that must not depend on the worker's progress: screenshots). SDL
    /// failures are reported to `log`.
    SpriteTextures(SDL_Renderer* renderer, Log& log, bool waitForExact);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    /// Turns the images the worker has finished into textures; once a frame, before drawing.
    void TakeFinished();
    /// Asks the worker for `sprite` at `pixelsPerUnit` target pixels per sprite unit unless
    /// its texture is there already.
    void Prepare(const std::shared_ptr<const Sprite>& sprite, float pixelsPerUnit,
                 SpriteDensity density);
    /// The texture for drawing `sprite` now, or nullptr when SDL cannot make one (reported).
    const SpriteTexture* Get(const std::shared_ptr<const Sprite>& sprite, float pixelsPerUnit,
                             SpriteDensity density);

    /// What has been rasterised since the cache was made, on the worker and in frames.
    SpritesRasterised Rasterised();

private:
    struct Held {
        SpriteTexture texture;
        float asked = 0.0f;         // the density asked for; the image may be coarser (size limit)
        std::int64_t lastUsed = 0;  // drawn or prepared
        // The density it was last drawn at, stretched, and since when.
        float steadyAt = 0.0f;
        std::int64_t steadySince = 0;
    };
    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        std::vector<Held> textures;
        bool failed = false;  // SDL could not make a texture; reported once
    };
    // What the worker and the main thread share, under `mutex_`.
    struct Job {
        std::shared_ptr<const Sprite> sprite;
        float texelsPerUnit = 0.0f;
    };
    struct Finished {
        std::weak_ptr<const Sprite> sprite;
        float texelsPerUnit = 0.0f;  // as asked for
        SpriteImage image;
    };

    Entry& EntryFor(const std::shared_ptr<const Sprite>& sprite);
    /// What drawing `sprite` at `pixelsPerUnit` asks for: its entry, and the density to make it
    /// at. Nothing for a sprite that can't be drawn (none, a size that is no size, or one whose
    /// texture could not be made).
    struct Wanted {
        Entry& entry;
        SpriteDensity density;
        float texelsPerUnit;
    };
    std::optional<Wanted> Want(const std::shared_ptr<const Sprite>& sprite, float pixelsPerUnit,
                               SpriteDensity density);
    /// The held texture that fits `texelsPerUnit`, or nullptr: at the exact density, one that is
    /// copied 1:1 or else the nearest that may be stretched to it.
    Held* Fitting(Entry& entry, float texelsPerUnit, SpriteDensity density);
    /// Whether a texture made for `madeFor` may be drawn stretched at `texelsPerUnit`.
    bool Stretches(float madeFor, float texelsPerUnit) const;
    /// The held texture to draw for `want`, or nullptr; asks for a stretched one to be made at
    /// the density asked for once that has stood still.
    Held* Serve(const std::shared_ptr<const Sprite>& sprite, const Wanted& want);
    /// The held texture nearest to `texelsPerUnit`, or nullptr when none is held.
    static Held* Nearest(Entry& entry, float texelsPerUnit);
    /// `first`: the sprite has no texture yet, and comes first.
    void Request(const std::shared_ptr<const Sprite>& sprite, float texelsPerUnit, bool first);
    /// Makes the texture at once: waits for the worker when it is at it, and rasterises it here
    /// unless what the worker made will do.
    void MakeNow(const std::shared_ptr<const Sprite>& sprite, float texelsPerUnit,
                 SpriteDensity density);
    void InstallFinished();
    /// Rasterises `sprite` and counts it in `rasterised_`, which it takes mutex_ for.
    SpriteImage Rasterise(const Sprite& sprite, float texelsPerUnit);
    void Release(const Held& held);
    /// Lets the least recently used textures go while they hold more than the budget.
    void KeepWithinBudget();
    void Install(const Finished& finished);
    void RunWorker();
    /// Rasterises the first sprite of the queue, which must not be empty; `lock` holds mutex_,
    /// and is let go while the sprite is rasterised.
    void MakeNext(std::unique_lock<std::mutex>& lock);

    SDL_Renderer* renderer_;
    Log& log_;
    const bool waitForExact_;
    bool software_ = false;
    std::int64_t frame_ = 0;
    std::size_t bytes_ = 0;  // of the textures held
    std::size_t budget_ = 0;
    // Keyed by address; the weak pointer tells whether the entry still belongs to the sprite
    // found there.
    std::unordered_map<const Sprite*, Entry> entries_;

    std::mutex mutex_;
    std::condition_variable wake_;      // the worker: work came, or stop
    std::condition_variable finished_;  // the main thread: a job is done
    std::deque<const Sprite*> queue_;
    std::unordered_map<const Sprite*, Job> wanted_;  // the latest request of each in queue_
    const Sprite* busy_ = nullptr;                   // the one the worker is rasterising
    float busyFor_ = 0.0f;                           // at this density
    std::vector<Finished> done_;
    bool stop_ = false;
    SpritesRasterised rasterised_;
    std::thread worker_;  // not started where the platform has no threads
};

}  // namespace engine
