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
// An upright sprite far wider than the view (a road piece drawn large) gets a texture of only
// the columns within half a view of it; once the view comes within a quarter of a view of that
// texture's edge, one around the view's new place is made, ahead, while the old one is drawn.
// While the view grows (the camera zooms out), a part reaches as far as the view will have grown
// in the frames the worker takes to make it, and is made anew that much earlier.
// Made ahead of any view (the road's pieces before a race), it is the sprite's left end: a view
// that follows a road comes to it from the left.
// Where the view shows what no texture of a sprite holds (the camera zooms out fast), the one
// for it goes first, and the texture last drawn shows what it holds until it comes; the rest of
// the view shows the sprite's stand-in: a coarse texture of the whole of it (a quarter of the
// density, or one made coarse before, as the road's are), which each wide sprite keeps while it
// is drawn. It is made on the worker after everything else, the first time the sprite is drawn
// wide.
//
// Main thread only, but for the worker, which sees nothing but its queue. Where the platform has
// no threads (the browser build) there is no worker: nothing is made ahead, and each frame makes
// the first sprite asked for at a new size.
// Textures of sprites that no longer exist, or that were not drawn in the last frames, are released
// as new ones come in, and the least recently used go while all hold more than eight screens of
// texels (sixteen on a graphics card, which keeps whole textures, where a worker makes them
// ahead). The textures that remain when the cache goes are left to the renderer, which frees every
// texture it made when it is destroyed: a window (and its renderer) may close before the render
// system that drew into it, and the cache must not touch the renderer then. The first cache of a
// process has glibc map every block of a megabyte or more on its own, so that freed images and
// textures go back to the system. Internal to engine/render; owned by the RenderSystem.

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
    int width = 0;  ///< of the sprite's whole image, in texels
    int height = 0;
    float texelsPerUnit = 0.0f;
    /// The area of the sprite's whole image in sprite units.
    SpriteBounds frame;
    /// The columns of the whole image the texture holds, [firstColumn, firstColumn + columns).
    int firstColumn = 0;
    int columns = 0;
};

/// What a sprite is drawn with: `texture`, and where the view shows what that does not hold, a
/// coarse `standIn` of the whole sprite for the rest (null where none is needed).
struct SpriteTexturesToDraw {
    const SpriteTexture* texture = nullptr;
    const SpriteTexture* standIn = nullptr;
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
    /// its texture is there already; a texture found is kept as if drawn. `view`: what the view
    /// shows of an upright sprite across, in sprite units; a texture may then hold only the part
    /// of the sprite near it. Without one (made ahead of a view to come), that of a sprite far
    /// wider than the target holds its left end, and a sprite drawn in this frame or the last is
    /// left to the view that draws it: two views of it would make each other's textures anew.
    void Prepare(const std::shared_ptr<const Sprite>& sprite, float pixelsPerUnit,
                 SpriteDensity density, std::optional<SpriteSpan> view = std::nullopt);
    /// The textures for drawing `sprite` now; none when SDL cannot make one (reported). With
    /// `view`, the texture may hold only the columns that `view` shows and some about them.
    SpriteTexturesToDraw Get(const std::shared_ptr<const Sprite>& sprite, float pixelsPerUnit,
                             SpriteDensity density, std::optional<SpriteSpan> view = std::nullopt);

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
        /// The coarse whole of a wide sprite, apart from `textures`, and whether it was asked for.
        std::optional<Held> standIn;
        bool standInAsked = false;
        // The width of the view it was last drawn or prepared in, in which frame, and how much
        // that grew from the frame before.
        float viewWidth = 0.0f;
        std::int64_t viewFrame = -1;
        float viewGrowth = 1.0f;
        bool failed = false;      // SDL could not make a texture; reported once
        std::int64_t drawn = -1;  // the frame that last drew it
    };
    // What the worker and the main thread share, under `mutex_`.
    struct Job {
        std::shared_ptr<const Sprite> sprite;
        float texelsPerUnit = 0.0f;
        std::optional<SpriteSpan> part;  // none: the whole sprite
    };
    struct Finished {
        std::weak_ptr<const Sprite> sprite;
        float texelsPerUnit = 0.0f;  // as asked for
        SpriteImage image;
        bool standIn = false;
    };

    Entry& EntryFor(const std::shared_ptr<const Sprite>& sprite);
    /// What drawing `sprite` at `pixelsPerUnit` asks for: its entry, and the density to make it
    /// at. Nothing for a sprite that can't be drawn (none, a size that is no size, or one whose
    /// texture could not be made).
    /// `view`: what the view shows across of the sprite, where a texture of a part of it will
    /// do; `wide`: a part is made rather than the whole.
    struct Wanted {
        Entry& entry;
        SpriteDensity density;
        float texelsPerUnit;
        std::optional<SpriteSpan> view;
        bool wide;
        /// How much wider than now the view is expected to be once a part asked for now comes
        /// in (a camera zooming out); at least 1.
        float lead = 1.0f;
        /// The part of the sprite within `margin` views of the view (and as far as it grows in
        /// `lead`, for a margin that is not 0), or the whole.
        std::optional<SpriteSpan> Near(const Sprite& sprite, float margin) const;
        /// What to make of the sprite: the part near the view, or the whole.
        std::optional<SpriteSpan> Part(const Sprite& sprite) const;
    };
    /// `ahead`: made ahead of a view that is not yet known, for a wide sprite its left end.
    std::optional<Wanted> Want(const std::shared_ptr<const Sprite>& sprite, float pixelsPerUnit,
                               SpriteDensity density, std::optional<SpriteSpan> view, bool ahead);
    /// The held texture that fits `want` and holds what the view shows, or nullptr: at the exact
    /// density, one that is copied 1:1 or else the nearest that may be stretched to it.
    Held* Fitting(const Sprite& sprite, const Wanted& want);
    /// Whether a texture made for `madeFor` may be drawn stretched at `texelsPerUnit`.
    bool Stretches(float madeFor, float texelsPerUnit) const;
    /// The held texture to draw for `want`, or nullptr; asks for a stretched one to be made at
    /// the density asked for once that has stood still.
    Held* Serve(const std::shared_ptr<const Sprite>& sprite, const Wanted& want);
    /// The held texture nearest to the density `want` asks for that holds what the view shows,
    /// or nullptr when none is held.
    static Held* Nearest(const Sprite& sprite, const Wanted& want);
    /// Asks for `sprite` at the density `want` asks for, the part of it near the view where a
    /// part will do. `first`: the sprite has nothing to show yet, and comes first.
    void Request(const std::shared_ptr<const Sprite>& sprite, const Wanted& want, bool first);
    /// Keeps the stand-in of a sprite drawn wide in use, and asks for one where it has none.
    void KeepStandIn(const std::shared_ptr<const Sprite>& sprite, const Wanted& want);
    /// Makes the texture at once: waits for the worker when it is at it, and rasterises it here
    /// unless what the worker made will do.
    void MakeNow(const std::shared_ptr<const Sprite>& sprite, const Wanted& want);
    void InstallFinished();
    /// Rasterises `sprite` (or `part` of it) and counts it in `rasterised_`, which it takes
    /// mutex_ for.
    SpriteImage Rasterise(const Sprite& sprite, float texelsPerUnit,
                          std::optional<SpriteSpan> part);
    void Release(const Held& held);
    /// Makes `image` a texture; nullptr when SDL cannot (reported once for `entry`).
    SDL_Texture* MakeTexture(Entry& entry, const SpriteImage& image);
    /// Lets the least recently used textures go while they hold more than the budget.
    void KeepWithinBudget();
    void Install(const Finished& finished);
    void RunWorker();
    /// Rasterises the first sprite of the queue, or else the first stand-in asked for; one of
    /// them must not be empty. `lock` holds mutex_, and is let go while the sprite is rasterised.
    void MakeNext(std::unique_lock<std::mutex>& lock);

    SDL_Renderer* renderer_;
    Log& log_;
    const bool waitForExact_;
    bool software_ = false;
    std::int64_t frame_ = 0;
    std::size_t bytes_ = 0;  // of the textures held
    std::size_t budget_ = 0;
    int targetWidth_ = 0;  // in pixels
    // Keyed by address; the weak pointer tells whether the entry still belongs to the sprite
    // found there.
    std::unordered_map<const Sprite*, Entry> entries_;

    std::mutex mutex_;
    std::condition_variable wake_;      // the worker: work came, or stop
    std::condition_variable finished_;  // the main thread: a job is done
    std::deque<const Sprite*> queue_;
    std::unordered_map<const Sprite*, Job> wanted_;  // the latest request of each in queue_
    std::deque<Job> standIns_;                       // made once the queue is empty
    const Sprite* busy_ = nullptr;                   // the one the worker is rasterising
    float busyFor_ = 0.0f;                           // at this density
    std::optional<SpriteSpan> busyPart_;             // and this part of it
    std::vector<Finished> done_;
    bool stop_ = false;
    SpritesRasterised rasterised_;
    std::thread worker_;  // not started where the platform has no threads
};

}  // namespace engine
