#include "engine/render/sprite_textures.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/log/log.h"
#include "engine/platform/background_launch.h"

namespace engine {

namespace {

/// Densities in steps of a factor of 2^(1/4): a sprite drawn a little larger keeps its texture,
/// one that grows is rasterised anew only a few times, and none is made far denser than shown.
float DensityStep(float pixelsPerUnit) {
    float steps = std::ceil(4.0f * std::log2(std::max(pixelsPerUnit, 1.0f)) - 1e-4f);
    return std::exp2(steps / 4.0f);
}

/// Sprite images and their textures come and go in megabytes. glibc serves blocks of that size
/// from its heap once the first ones were freed, and what is freed between the blocks still in use
/// stays there as holes (about 10 MiB of a drawn game's peak); mapped on their own instead, each
/// goes back to the system when it is freed. Once a process, for every block from 1 MiB.
void MapLargeBlocksOnTheirOwn() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, 1 << 20); });
#endif
}

/// The largest side of a sprite's texture, in texels: a sprite drawn larger is stretched.
constexpr int kMaxSide = 4096;

/// Textures of a sprite kept at once: the one drawn while the next is made, or two drawn at
/// different densities (the same bike in the world and in the shop, say).
constexpr std::size_t kMaxTexturesPerSprite = 2;

/// Textures within this factor (as a natural logarithm, a quarter) serve the same size.
constexpr float kSameSize = 0.22f;

/// While the drawn density keeps changing (the race camera zooms with the bike's speed), a
/// texture made for a density near it is drawn stretched rather than made anew: one drawn at most
/// an eighth of an octave larger than it was made for (natural logarithms), or a quarter of an
/// octave smaller (as the window's density steps are), so that a zoom costs a rasterisation
/// every 9 to 19 percent.
constexpr float kMagnified = 0.0866f;
constexpr float kMinified = 0.1733f;

/// Frames the drawn density of a stretched texture must stand still before it is made again at
/// that density, to be copied 1:1 (half a second).
constexpr std::int64_t kSteadyFrames = 30;

/// A density that changes by less than this fraction stands still: a texel over the largest
/// texture.
constexpr float kStill = 1.0f / kMaxSide;

/// Frames after which a sprite's second texture that is neither drawn nor prepared is let go
/// (two seconds). Its last one stays while it lives: a sprite that comes back comes back at
/// once (the road's first piece after a crash).
constexpr std::int64_t kUnusedFrames = 120;

/// The texels kept at most, as screens of the target's size, and at least. A graphics card's
/// renderer keeps whole textures (a road piece of four views is one texture), so where a worker
/// makes sprites ahead it gets twice as many screens: with eight, the start screen's road and
/// the race's, made ahead while the start screen stands, crowd each other out, and the game's
/// first frame waits for its road. Without a worker (the browser) nothing is made ahead.
constexpr std::size_t kBudgetScreens = 8;
constexpr std::size_t kBudgetScreensWhole = 16;
constexpr std::size_t kMinBudget = 16u << 20;

/// A sprite wider than this many views, drawn upright, gets textures of the part near the view:
/// of the view and half a view on each side (two views at least), made anew once the view comes
/// within a quarter of a view of an edge that is not the sprite's.
constexpr float kPartFrom = 2.5f;
constexpr float kPartMargin = 0.5f;
constexpr float kRenewMargin = 0.25f;

/// A part made while the view grows reaches as far as the view will have grown in this many
/// frames (about what the worker takes to make it), and at most this much wider.
constexpr float kLeadFrames = 8.0f;
constexpr float kMaxLead = 2.0f;

/// A wide sprite's stand-in has this fraction of the density its parts are first drawn at.
constexpr float kStandInDensity = 0.25f;

std::size_t BytesOf(const SpriteTexture& texture) {
    return static_cast<std::size_t>(texture.columns) * texture.height * sizeof(std::uint32_t);
}

/// The part of the sprite that columns [first, first + columns) of its `width` texels wide image
/// over `frame` show, or nothing for all of them.
std::optional<SpriteSpan> PartOf(const SpriteBounds& frame, int width, int first, int columns) {
    if (first == 0 && columns == width) {
        return std::nullopt;
    }
    const float texel = (frame.max.x - frame.min.x) / static_cast<float>(width);
    return SpriteSpan{frame.min.x + static_cast<float>(first) * texel,
                      frame.min.x + static_cast<float>(first + columns) * texel};
}
std::optional<SpriteSpan> PartOf(const SpriteTexture& t) {
    return PartOf(t.frame, t.width, t.firstColumn, t.columns);
}
std::optional<SpriteSpan> PartOf(const SpriteImage& image) {
    return PartOf(image.frame, image.width, image.firstColumn, image.columns);
}

/// Whether what `holds` (nothing: the whole sprite) takes in `needed` (nothing: the whole), to
/// half a texel at `texelsPerUnit`.
bool Covers(std::optional<SpriteSpan> holds, std::optional<SpriteSpan> needed,
            float texelsPerUnit) {
    if (!holds) {
        return true;
    }
    if (!needed) {
        return false;
    }
    const float slack = 0.5f / texelsPerUnit;
    return needed->left >= needed->right ||
           (holds->left <= needed->left + slack && holds->right >= needed->right - slack);
}

/// Whether `texture`, made for `madeFor` texels a unit, is copied texel for pixel at
/// `texelsPerUnit`: within a texel over the whole texture.
bool OneToOne(float madeFor, const SpriteTexture& texture, float texelsPerUnit) {
    return std::abs(madeFor / texelsPerUnit - 1.0f) *
               static_cast<float>(std::max(texture.width, texture.height)) <
           1.0f;
}

bool SameSprite(const std::weak_ptr<const Sprite>& a, const std::weak_ptr<const Sprite>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, Log& log, bool waitForExact)
    : renderer_(renderer), log_(log), waitForExact_(waitForExact) {
    MapLargeBlocksOnTheirOwn();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    targetWidth_ = w;
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    const std::size_t screens =
        software_ || !kPlatformHasThreads ? kBudgetScreens : kBudgetScreensWhole;
    budget_ = std::max<std::size_t>(
        screens * static_cast<std::size_t>(w) * h * sizeof(std::uint32_t), kMinBudget);
    if (kPlatformHasThreads) {
        worker_ = std::thread([this] { RunWorker(); });
    }
}

SpriteTextures::~SpriteTextures() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void SpriteTextures::RunWorker() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty() || !standIns_.empty(); });
        if (stop_) {
            return;
        }
        MakeNext(lock);
    }
}

void SpriteTextures::MakeNext(std::unique_lock<std::mutex>& lock) {
    const bool standIn = queue_.empty();
    Job job;
    if (standIn) {
        job = std::move(standIns_.front());
        standIns_.pop_front();
    } else {
        const Sprite* key = queue_.front();
        queue_.pop_front();
        auto found = wanted_.find(key);
        job = std::move(found->second);
        wanted_.erase(found);
        busy_ = key;
        busyFor_ = job.texelsPerUnit;
        busyPart_ = job.part;
    }
    lock.unlock();
    SpriteImage image = Rasterise(*job.sprite, job.texelsPerUnit, job.part);
    std::weak_ptr<const Sprite> sprite = job.sprite;
    job.sprite.reset();
    lock.lock();
    busy_ = nullptr;
    done_.push_back({std::move(sprite), job.texelsPerUnit, std::move(image), standIn});
    finished_.notify_all();
}

void SpriteTextures::TakeFinished() {
    ++frame_;
    if (!kPlatformHasThreads) {
        std::unique_lock lock(mutex_);
        if (!queue_.empty() || !standIns_.empty()) {
            MakeNext(lock);
        }
    }
    if (frame_ % kUnusedFrames == 0) {
        for (auto& [key, entry] : entries_) {
            auto& held = entry.textures;
            if (held.size() > 1) {
                std::sort(held.begin(), held.end(),
                          [](const Held& a, const Held& b) { return a.lastUsed > b.lastUsed; });
                std::erase_if(held, [&](const Held& h) {
                    if (&h == &held.front() || h.lastUsed >= frame_ - kUnusedFrames) {
                        return false;
                    }
                    Release(h);
                    return true;
                });
            }
        }
    }
    InstallFinished();
    KeepWithinBudget();
}

void SpriteTextures::Release(const Held& held) {
    SDL_DestroyTexture(held.texture.texture);
    bytes_ -= BytesOf(held.texture);
}

void SpriteTextures::KeepWithinBudget() {
    while (bytes_ > budget_) {
        // The least recently drawn or prepared of all, but none drawn or prepared in the last
        // frame: the view goes on drawing those, and would have to make them again at once.
        // Stand-ins too: one let go is asked for again when its sprite is drawn wide.
        Entry* oldestEntry = nullptr;
        const Held* oldest = nullptr;
        auto consider = [&](Entry& entry, const Held& held) {
            if (held.lastUsed < frame_ - 1 && (!oldest || held.lastUsed < oldest->lastUsed)) {
                oldestEntry = &entry;
                oldest = &held;
            }
        };
        for (auto& [key, entry] : entries_) {
            for (const Held& held : entry.textures) {
                consider(entry, held);
            }
            if (entry.standIn) {
                consider(entry, *entry.standIn);
            }
        }
        if (!oldest) {
            return;
        }
        Release(*oldest);
        if (oldestEntry->standIn && oldest == &*oldestEntry->standIn) {
            oldestEntry->standIn.reset();
            oldestEntry->standInAsked = false;
        } else {
            oldestEntry->textures.erase(oldestEntry->textures.begin() +
                                        (oldest - oldestEntry->textures.data()));
        }
    }
}

void SpriteTextures::InstallFinished() {
    std::vector<Finished> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(done_);
    }
    for (Finished& finished : done) {
        Install(finished);
        finished.image = {};  // its texture holds its pixels now
    }
}

SpriteTextures::Entry& SpriteTextures::EntryFor(const std::shared_ptr<const Sprite>& sprite) {
    auto found = entries_.find(sprite.get());
    if (found != entries_.end() && SameSprite(found->second.sprite, sprite)) {
        return found->second;
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.sprite.expired()) {
            for (Held& held : it->second.textures) {
                Release(held);
            }
            if (it->second.standIn) {
                Release(*it->second.standIn);
            }
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    Entry& entry = entries_[sprite.get()];
    entry = Entry{};
    entry.sprite = sprite;
    return entry;
}

std::optional<SpriteSpan> SpriteTextures::Wanted::Near(const Sprite& sprite, float margin) const {
    if (!view) {
        return std::nullopt;
    }
    const float grown = margin > 0.0f ? (lead - 1.0f) / 2.0f : 0.0f;
    const float reach = (margin + grown) * (view->right - view->left);
    const SpriteBounds& bounds = sprite.Bounds();
    return SpriteSpan{std::max(view->left - reach, bounds.min.x),
                      std::min(view->right + reach, bounds.max.x)};
}

std::optional<SpriteSpan> SpriteTextures::Wanted::Part(const Sprite& sprite) const {
    std::optional<SpriteSpan> part = Near(sprite, kPartMargin);
    if (!wide || !part) {
        return std::nullopt;
    }
    // As wide where the view nears an end of the sprite, the rest taken from within it: that
    // part comes into view next.
    const float width = (lead + 2.0f * kPartMargin) * (view->right - view->left);
    const SpriteBounds& bounds = sprite.Bounds();
    part->right = std::min(bounds.max.x, std::max(part->right, part->left + width));
    part->left = std::max(bounds.min.x, std::min(part->left, part->right - width));
    return part;
}

SpriteTextures::Held* SpriteTextures::Fitting(const Sprite& sprite, const Wanted& want) {
    const float texelsPerUnit = want.texelsPerUnit;
    const std::optional<SpriteSpan> shown = want.Near(sprite, 0.0f);
    if (want.density == SpriteDensity::Stepped) {
        for (Held& held : want.entry.textures) {
            if (held.asked >= texelsPerUnit) {
                return &held;
            }
        }
        return nullptr;
    }
    Held* nearest = nullptr;
    float best = 0.0f;
    for (Held& held : want.entry.textures) {
        if (!Covers(PartOf(held.texture), shown, held.texture.texelsPerUnit)) {
            continue;
        }
        if (OneToOne(held.asked, held.texture, texelsPerUnit)) {
            return &held;
        }
        const float off = std::abs(std::log(held.asked / texelsPerUnit));
        if (Stretches(held.asked, texelsPerUnit) && (!nearest || off < best)) {
            nearest = &held;
            best = off;
        }
    }
    return nearest;
}

bool SpriteTextures::Stretches(float madeFor, float texelsPerUnit) const {
    const float minified = std::log(madeFor / texelsPerUnit);
    return !waitForExact_ && minified < kMinified && minified > -kMagnified;
}

SpriteTextures::Held* SpriteTextures::Serve(const std::shared_ptr<const Sprite>& sprite,
                                            const Wanted& want) {
    Held* held = Fitting(*sprite, want);
    if (held && want.view &&
        !Covers(PartOf(held->texture), want.Near(*sprite, kRenewMargin),
                held->texture.texelsPerUnit)) {
        Request(sprite, want, false);  // the view nears its edge
    }
    if (!held || want.density == SpriteDensity::Stepped ||
        OneToOne(held->asked, held->texture, want.texelsPerUnit)) {
        return held;
    }
    // Stretched: made anew only once the density it is drawn at stands still.
    if (std::abs(want.texelsPerUnit / held->steadyAt - 1.0f) > kStill) {
        held->steadyAt = want.texelsPerUnit;
        held->steadySince = frame_;
    } else if (frame_ - held->steadySince >= kSteadyFrames) {
        Request(sprite, want, false);
    }
    return held;
}

SpriteTextures::Held* SpriteTextures::Nearest(const Sprite& sprite, const Wanted& want) {
    const float texelsPerUnit = want.texelsPerUnit;
    const std::optional<SpriteSpan> shown = want.Near(sprite, 0.0f);
    Held* nearest = nullptr;
    float best = 0.0f;
    for (Held& held : want.entry.textures) {
        if (!Covers(PartOf(held.texture), shown, held.texture.texelsPerUnit)) {
            continue;
        }
        const float off = std::abs(std::log(held.texture.texelsPerUnit / texelsPerUnit));
        if (!nearest || off < best) {
            nearest = &held;
            best = off;
        }
    }
    return nearest;
}

void SpriteTextures::Request(const std::shared_ptr<const Sprite>& sprite, const Wanted& want,
                             bool first) {
    const float texelsPerUnit = want.texelsPerUnit;
    const Job job{sprite, texelsPerUnit, want.Part(*sprite)};
    const std::optional<SpriteSpan> soon = want.Near(*sprite, kRenewMargin);
    {
        std::lock_guard lock(mutex_);
        // What the worker is making, or has made, may serve already (a frame prepares a sprite
        // and then draws it).
        auto serves = [&](float madeFor, std::optional<SpriteSpan> part) {
            return (std::abs(madeFor / texelsPerUnit - 1.0f) < kStill ||
                    Stretches(madeFor, texelsPerUnit)) &&
                   Covers(part, soon, texelsPerUnit);
        };
        if ((busy_ == sprite.get() && serves(busyFor_, busyPart_)) ||
            std::any_of(done_.begin(), done_.end(), [&](const Finished& finished) {
                return SameSprite(finished.sprite, sprite) &&
                       serves(finished.texelsPerUnit, PartOf(finished.image));
            })) {
            return;
        }
        auto [it, added] = wanted_.try_emplace(sprite.get(), job);
        if (!added) {
            // The latest size and place win: a sprite that keeps growing is made once it stops.
            it->second = job;
            return;
        }
        // A sprite with nothing to show yet goes before those with a stand-in.
        if (first) {
            queue_.push_front(sprite.get());
        } else {
            queue_.push_back(sprite.get());
        }
    }
    wake_.notify_one();
}

void SpriteTextures::MakeNow(const std::shared_ptr<const Sprite>& sprite, const Wanted& want) {
    {
        std::unique_lock lock(mutex_);
        if (wanted_.erase(sprite.get())) {
            queue_.erase(std::find(queue_.begin(), queue_.end(), sprite.get()));
        }
        finished_.wait(lock, [&] { return busy_ != sprite.get(); });
    }
    // What the worker made for it may do.
    InstallFinished();
    if (Fitting(*sprite, want) || (!waitForExact_ && Nearest(*sprite, want))) {
        return;
    }
    Install(
        {sprite, want.texelsPerUnit, Rasterise(*sprite, want.texelsPerUnit, want.Part(*sprite))});
}

SpriteImage SpriteTextures::Rasterise(const Sprite& sprite, float texelsPerUnit,
                                      std::optional<SpriteSpan> part) {
    const auto start = std::chrono::steady_clock::now();
    SpriteImage image = RasteriseSprite(sprite, texelsPerUnit, kMaxSide, part);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::lock_guard lock(mutex_);
    ++rasterised_.sprites;
    rasterised_.texels += static_cast<std::int64_t>(image.columns) * image.height;
    rasterised_.seconds += took.count();
    return image;
}

SpritesRasterised SpriteTextures::Rasterised() {
    std::lock_guard lock(mutex_);
    return rasterised_;
}

void SpriteTextures::Install(const Finished& finished) {
    const std::shared_ptr<const Sprite> sprite = finished.sprite.lock();
    auto found = sprite ? entries_.find(sprite.get()) : entries_.end();
    if (found == entries_.end() || !SameSprite(found->second.sprite, sprite)) {
        return;  // drawn no more
    }
    Entry& entry = found->second;
    const SpriteImage& image = finished.image;
    auto& held = entry.textures;
    if (finished.standIn
            ? entry.standIn.has_value()
            : std::any_of(held.begin(), held.end(), [&](const Held& h) {
                  return OneToOne(h.asked, h.texture, finished.texelsPerUnit) &&
                         Covers(PartOf(h.texture), PartOf(image), h.texture.texelsPerUnit);
              })) {
        return;  // made twice: the worker was at it when a frame needed it at once
    }
    SDL_Texture* texture = MakeTexture(entry, image);
    if (!texture) {
        return;
    }
    const float texelsPerUnit =
        static_cast<float>(image.width) / (image.frame.max.x - image.frame.min.x);
    const SpriteTexture made{texture,     image.width,       image.height, texelsPerUnit,
                             image.frame, image.firstColumn, image.columns};
    bytes_ += BytesOf(made);
    const Held installed{made, finished.texelsPerUnit, frame_, finished.texelsPerUnit, frame_};
    if (finished.standIn) {
        entry.standIn = installed;
        return;
    }
    // A part is made of a sprite drawn wide: a whole texture coarser than it (the road's, made
    // before the race) stays as its stand-in.
    if (PartOf(image) && !entry.standIn) {
        auto whole = std::find_if(held.begin(), held.end(), [&](const Held& h) {
            return !PartOf(h.texture) && h.asked < finished.texelsPerUnit;
        });
        if (whole != held.end()) {
            entry.standIn = *whole;
            held.erase(whole);
        }
    }
    // The new texture takes the place of those near its size (it was made to follow them); of
    // the others, those not drawn in this frame or the one before make way, the least recently
    // drawn first. One drawn in this frame may still wait in a batch: it stays.
    std::erase_if(held, [&](const Held& old) {
        const bool replaced = old.lastUsed < frame_ &&
                              std::abs(std::log(old.asked / finished.texelsPerUnit)) < kSameSize;
        if (replaced) {
            Release(old);
        }
        return replaced;
    });
    std::sort(held.begin(), held.end(),
              [](const Held& a, const Held& b) { return a.lastUsed > b.lastUsed; });
    while (!held.empty() && held.back().lastUsed < frame_ &&
           (held.size() >= kMaxTexturesPerSprite || held.back().lastUsed < frame_ - 1)) {
        Release(held.back());
        held.pop_back();
    }
    held.push_back(installed);
}

SDL_Texture* SpriteTextures::MakeTexture(Entry& entry, const SpriteImage& image) {
    // The software renderer's can be read back, so that the batch may blend them itself.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                          software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                          image.columns, image.height);
    if (!texture) {
        if (!entry.failed) {
            log_.Error("cannot make a " + std::to_string(image.columns) + " x " +
                       std::to_string(image.height) + " sprite texture: " + SDL_GetError());
        }
        entry.failed = true;
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, image.pixels.data(),
                      image.columns * static_cast<int>(sizeof(std::uint32_t)));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

std::optional<SpriteTextures::Wanted> SpriteTextures::Want(
    const std::shared_ptr<const Sprite>& sprite, float pixelsPerUnit, SpriteDensity density,
    std::optional<SpriteSpan> view, bool ahead) {
    if (!sprite || !(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) {
        return std::nullopt;
    }
    if (!software_) {
        density = SpriteDensity::Stepped;
    }
    Entry& entry = EntryFor(sprite);
    if (entry.failed) {
        return std::nullopt;
    }
    if (density == SpriteDensity::Stepped) {
        return Wanted{entry, density, DensityStep(pixelsPerUnit), std::nullopt, false};
    }
    const float viewWidth = static_cast<float>(targetWidth_) / pixelsPerUnit;
    const bool wide = sprite->Size().x > kPartFrom * viewWidth;
    if (!view && ahead && wide) {
        // Made ahead of a view that comes to it from the left, as one that follows a road does.
        const float left = sprite->Bounds().min.x;
        view = SpriteSpan{left - viewWidth / 2.0f, left + viewWidth / 2.0f};
    }
    float lead = 1.0f;
    if (view) {
        const float width = view->right - view->left;
        if (entry.viewFrame != frame_) {
            entry.viewGrowth = entry.viewFrame == frame_ - 1 && entry.viewWidth > 0.0f
                                   ? width / entry.viewWidth
                                   : 1.0f;
            entry.viewWidth = width;
            entry.viewFrame = frame_;
        }
        lead = std::clamp(std::pow(entry.viewGrowth, kLeadFrames), 1.0f, kMaxLead);
    }
    return Wanted{entry, density, pixelsPerUnit, view, wide && view, lead};
}

void SpriteTextures::Prepare(const std::shared_ptr<const Sprite>& sprite, float pixelsPerUnit,
                             SpriteDensity density, std::optional<SpriteSpan> view) {
    if (!kPlatformHasThreads) {
        return;  // made ahead in a frame, it would cost that frame what drawing it costs
    }
    if (!view) {
        const auto found = entries_.find(sprite.get());
        if (found != entries_.end() && SameSprite(found->second.sprite, sprite) &&
            found->second.drawn >= frame_ - 1) {
            return;  // left to the view that draws it
        }
    }
    const std::optional<Wanted> want = Want(sprite, pixelsPerUnit, density, view, true);
    if (!want) {
        return;
    }
    const std::optional<SpriteSpan> part = want->Part(*sprite);
    if (want->wide) {
        KeepStandIn(sprite, *want);
    }
    if (Held* held = Serve(sprite, *want)) {
        held->lastUsed = frame_;
    } else if (!part || part->left < part->right) {  // a part once the view is near it
        Request(sprite, *want, !Nearest(*sprite, *want));
    }
}

SpriteTexturesToDraw SpriteTextures::Get(const std::shared_ptr<const Sprite>& sprite,
                                         float pixelsPerUnit, SpriteDensity density,
                                         std::optional<SpriteSpan> view) {
    const std::optional<Wanted> want = Want(sprite, pixelsPerUnit, density, view, false);
    if (!want) {
        return {};
    }
    if (want->wide) {
        KeepStandIn(sprite, *want);
    }
    Held* held = Serve(sprite, *want);
    auto& textures = want->entry.textures;
    if (!held) {
        if (waitForExact_ || (textures.empty() && !want->entry.standIn)) {
            MakeNow(sprite, *want);
            held = Fitting(*sprite, *want);
        } else {
            // One that holds what the view shows goes first; until it comes, a texture of
            // another part shows what it holds.
            Request(sprite, *want, !Nearest(*sprite, *want));
        }
        if (!held) {
            held = Nearest(*sprite, *want);
        }
        if (!held && !waitForExact_ && !textures.empty()) {
            held = &*std::max_element(
                textures.begin(), textures.end(),
                [](const Held& a, const Held& b) { return a.lastUsed < b.lastUsed; });
        }
    }
    want->entry.drawn = frame_;
    Held* standIn = want->entry.standIn ? &*want->entry.standIn : nullptr;
    if (!held) {
        held = standIn;
    }
    if (!held) {
        return {};
    }
    held->lastUsed = frame_;
    if (held == standIn ||
        Covers(PartOf(held->texture), want->Near(*sprite, 0.0f), held->texture.texelsPerUnit)) {
        return {&held->texture, nullptr};
    }
    return {&held->texture, standIn ? &standIn->texture : nullptr};
}

void SpriteTextures::KeepStandIn(const std::shared_ptr<const Sprite>& sprite, const Wanted& want) {
    Entry& entry = want.entry;
    if (entry.standIn) {
        entry.standIn->lastUsed = frame_;
        return;
    }
    // A whole texture held becomes the stand-in once a part comes in.
    const bool whole = std::any_of(entry.textures.begin(), entry.textures.end(),
                                   [](const Held& h) { return !PartOf(h.texture); });
    if (whole || entry.standInAsked) {
        return;
    }
    entry.standInAsked = true;
    {
        std::lock_guard lock(mutex_);
        standIns_.push_back({sprite, want.texelsPerUnit * kStandInDensity, std::nullopt});
    }
    wake_.notify_one();
}

}  // namespace engine
