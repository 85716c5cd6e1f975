#pragma once
// Collects the triangles of one pass (sprite quads, lines, particles) and hands them to
// SDL_RenderGeometry in as few calls as texture changes allow, in the order they were added.
// Upright sprites are copied instead (at whole pixels and clipped to the view on the software
// renderer, where a graphics card takes them as they are), and so are turned ones in view on the
// software renderer: it blits a copy far faster than it maps triangles. Where the target's pixels
// are at hand, an upright untinted copy texel for pixel is blended here, several pixels at a
// time, with SDL's own arithmetic, and so are blended triangles of mixed colours (the lines'
// glow). Sprites outside the view are skipped before they are ever rasterised. Internal to
// engine/render.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/pixel_blend.h"
#include "engine/render/pixel_transform.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_textures.h"

namespace engine {

SDL_Color ToSdlColor(Color color);

class SpriteBatch {
public:
    /// `view` is the part of the target that is drawn to, in pixels; `pixels` are the target's
    /// own where the batch may blend into them (see RenderContext), or null.
    SpriteBatch(SDL_Renderer* renderer, SoftwarePixels* pixels, SpriteTextures& textures,
                SDL_FRect view);
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;
    ~SpriteBatch() { Flush(); }

    const SDL_FRect& View() const { return view_; }
    /// True when the pixel rectangle [lo, hi] touches the view.
    bool Visible(Vec2 lo, Vec2 hi) const;

    void AddSprite(const std::shared_ptr<const Sprite>& sprite, const PixelTransform& toPixels,
                   Color tint, SpriteDensity density = SpriteDensity::Exact);
    /// Has the texture for drawing `sprite` so made in the background, for a later frame.
    void Prepare(const std::shared_ptr<const Sprite>& sprite, const PixelTransform& toPixels);
    /// Untextured triangles: `indices` count from the first of `vertices`. Opaque ones (every
    /// vertex of alpha 1) are written without blending, which the software renderer does
    /// without a scratch image per triangle.
    void AddTriangles(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                      bool opaque = false);
    void Flush();

private:
    void Use(SDL_Texture* texture, bool opaque = false);
    /// What the view shows across of a sprite that `toPixels` draws upright, in sprite units;
    /// nothing when it turns or mirrors it.
    std::optional<SpriteSpan> ViewAcross(const PixelTransform& toPixels) const;
    /// Pixel columns [from, to).
    struct PixelColumns {
        int from, to;
    };
    /// Draws an unturned, unmirrored sprite as one copy of the part of it inside the view (and
    /// `within`, on the software renderer: a cut sprite's are the columns within its cut; a
    /// graphics card's copy shows all of an uncut one); returns the columns it drew, nothing
    /// when none.
    std::optional<PixelColumns> CopyUpright(const SpriteTexture& texture,
                                            const PixelTransform& toPixels, SDL_Color color,
                                            PixelColumns within);
    /// Blends `source` of the texture over the target's pixels at `shown`, within the
    /// renderer's clip, stretched as SDL would stretch it; false when SDL must do it (the
    /// texels cannot be read, or a stretched copy is clipped).
    bool BlendIntoPixels(const SpriteTexture& texture, SDL_Rect source, SDL_Rect shown);
    /// Blends the untextured triangles held into the target's pixels as SDL would; false when
    /// SDL must draw them (no pixels at hand, opaque ones, or some of one colour).
    bool BlendTrianglesIntoPixels();
    /// Draws a turned sprite as one turned copy, on the software renderer; false when the map
    /// also stretches or mirrors it.
    bool CopyTurned(const SpriteTexture& texture, const PixelTransform& toPixels, SDL_Color color);

    SDL_Renderer* renderer_;
    SoftwarePixels* pixels_;  // null: SDL blends every copy
    SpriteTextures& textures_;
    SDL_FRect view_;
    bool software_ = false;
    SDL_Texture* texture_ = nullptr;
    bool opaque_ = false;  // of the untextured triangles held
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
