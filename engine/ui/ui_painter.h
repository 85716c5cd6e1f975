#pragma once
// Private to the UI toolkit: draws a laid-out UI (see ui_layout.h) with the SDL renderer of a
// render pass, mapping canvas units through the pass's letterbox, and keeps what hidden panel
// groups that ask for it show made ahead.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/render_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"

struct _TTF_Font;

namespace engine {

class FontLibrary;
class Image;

class UiPainter {
public:
    /// Also keeps ready what the hidden groups that ask for it show
    /// (PanelGroup::SetReadyWhileHidden), a few elements a frame in turn: `readyFrom` keeps the
    /// turn from frame to frame (start it at 0).
    static void Draw(const RenderContext& ctx, RenderSystem& render,
                     const std::vector<UiEntry>& entries, FontLibrary& fonts,
                     std::size_t& readyFrom);

private:
    static void DrawImage(const RenderContext& ctx, RenderSystem& render, const Image& image,
                          const Rect& world, Color color);
    /// Maps the image's sprite, stretched from its bounds, onto the element's rectangle.
    static PixelTransform SpriteToPixels(const RenderContext& ctx, const Image& image,
                                         const Rect& world);
    /// A text's line textures for the pixel size it is drawn at now, made anew (and empty) when
    /// that size or the text changed; nothing when it shows nothing. The font is opened only for
    /// a line still to make (the library keeps few sizes open).
    struct TextAtSize {
        Text::Rendered& rendered;
        FontLibrary& fonts;
        int pixelSize;
        float lineHeight;  ///< in pixels
        _TTF_Font* Font() const;
    };
    static std::optional<TextAtSize> AtSize(const RenderContext& ctx, Text& text,
                                            FontLibrary& fonts);
    /// The lines [first, end) of the text in a box of pixel rows [boxY, boxY + boxHeight) that
    /// reach into the clip's rows [clipY, clipBottom), and the pixel y of its first line.
    struct Lines {
        std::ptrdiff_t first;
        std::ptrdiff_t end;
        float top;
    };
    static Lines LinesIn(const Text& text, const TextAtSize& at, float boxY, float boxHeight,
                         int clipY, int clipBottom);
    static void DrawText(const RenderContext& ctx, Text& text, const Rect& world, Color color,
                         FontLibrary& fonts);
    /// Makes up to `lines` of the hidden text's lines that are not made yet (those its entry
    /// would show), counting them off; false when some are left for want of lines.
    static bool PrepareText(const RenderContext& ctx, Text& text, const UiEntry& entry,
                            FontLibrary& fonts, int& lines);
};

}  // namespace engine
