#pragma once
// Private to the UI toolkit: draws a laid-out UI (see ui_layout.h) with the SDL renderer of a
// render pass, mapping canvas units through the pass's letterbox.

#include <vector>

#include "engine/render/render_system.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class FontLibrary;
class Image;
class Text;

class UiPainter {
public:
    static void Draw(const RenderContext& ctx, RenderSystem& render,
                     const std::vector<UiEntry>& entries, FontLibrary& fonts);

private:
    static void DrawImage(const RenderContext& ctx, RenderSystem& render, const Image& image,
                          const Rect& world, Color color);
    static void DrawText(const RenderContext& ctx, Text& text, const Rect& world, Color color,
                         FontLibrary& fonts);
};

}  // namespace engine
