#pragma once
// The render system's textures of sprites for one SDL renderer: a sprite is rasterised the first
// time it is drawn, at a density that fits the size it is drawn at, and again (denser) only when
// it is later drawn much larger. Textures of sprites that no longer exist are released as new
// ones come in. Internal to engine/render; owned by the RenderSystem.
//
// The textures that remain when the cache goes are left to the renderer, which frees every
// texture it made when it is destroyed: a window (and its renderer) may close before the
// render system that drew into it, and the cache must not touch the renderer then.

#include <memory>
#include <unordered_map>

#include "engine/render/sprite.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Log;

struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    /// The area of the texture in sprite units.
    SpriteBounds frame;
};

class SpriteTextures {
public:
    /// SDL failures are reported to `log`.
    SpriteTextures(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {}
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    /// The texture for drawing `sprite` at `pixelsPerUnit` target pixels per sprite unit, or
    /// nullptr when SDL cannot make one (reported once per sprite and density).
    const SpriteTexture* Get(const std::shared_ptr<const Sprite>& sprite, float pixelsPerUnit);

private:
    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        float texelsPerUnit = 0.0f;
        SpriteTexture texture;
    };
    void Release(Entry& entry);

    SDL_Renderer* renderer_;
    Log& log_;
    // Keyed by address; the weak pointer tells whether the entry still belongs to the sprite
    // found there.
    std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace engine
