#include "engine/render/sprite_textures.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/render/sprite_raster.h"

namespace engine {

namespace {

/// Densities come in steps of a factor of sqrt(2): a sprite drawn a little larger keeps its
/// texture, and one that grows (the camera zooms in, the window gets bigger) is rasterised anew
/// only a few times.
float DensityStep(float pixelsPerUnit) {
    float steps = std::ceil(2.0f * std::log2(std::max(pixelsPerUnit, 1.0f)) - 1e-4f);
    return std::exp2(steps / 2.0f);
}

}  // namespace

void SpriteTextures::Release(Entry& entry) {
    if (entry.texture.texture) {
        SDL_DestroyTexture(entry.texture.texture);
        entry.texture.texture = nullptr;
    }
}

const SpriteTexture* SpriteTextures::Get(const std::shared_ptr<const Sprite>& sprite,
                                         float pixelsPerUnit) {
    if (!sprite || !std::isfinite(pixelsPerUnit)) {
        return nullptr;
    }
    const float density = DensityStep(pixelsPerUnit);
    auto found = entries_.find(sprite.get());
    if (found != entries_.end() && !found->second.sprite.expired() &&
        found->second.texelsPerUnit >= density) {
        return found->second.texture.texture ? &found->second.texture : nullptr;
    }
    if (found == entries_.end()) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.sprite.expired()) {
                Release(it->second);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
        found = entries_.emplace(sprite.get(), Entry{}).first;
    }
    Entry& entry = found->second;
    Release(entry);
    entry.sprite = sprite;
    entry.texelsPerUnit = density;

    SpriteImage image = RasteriseSprite(*sprite, density);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture) {
        log_.Error("cannot make a " + std::to_string(image.width) + " x " +
                   std::to_string(image.height) + " sprite texture: " + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, image.pixels.data(),
                      image.width * static_cast<int>(sizeof(std::uint32_t)));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entry.texture = {texture, image.frame};
    return &entry.texture;
}

}  // namespace engine
