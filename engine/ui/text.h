#pragma once
// A UI text: UTF-8 (Chinese included) in the UI font, its size in reference pixels, a colour with
// alpha, horizontal and vertical alignment in the element's rectangle, wrapping within the
// rectangle's width and a line spacing (a multiple of the font's line height). Lines that do not
// fit the rectangle's height still show (they overflow it). The layout is worked out without a
// renderer, so line counts and the preferred height are known headless; it needs the EventSystem
// (which holds the font) and is redone only when the text, size, wrapping, spacing or width
// change. Drawn lines are kept as textures until the text or its size changes; colour and alpha
// changes only tint them. Texts are not raycast targets unless told otherwise. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

class Text : public Graphic {
public:
    Text();
    ~Text() override;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int FontSize() const { return fontSize_; }
    /// At least 1.
    void SetFontSize(int pixels) { fontSize_ = pixels < 1 ? 1 : pixels; }
    TextAlign Alignment() const { return align_; }
    void SetAlignment(TextAlign align) { align_ = align; }
    TextVerticalAlign VerticalAlignment() const { return verticalAlign_; }
    void SetVerticalAlignment(TextVerticalAlign align) { verticalAlign_ = align; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }

    /// The lines in reference units; empty without text or without a usable font.
    const TextLayout& Layout();
    int LineCount() { return static_cast<int>(Layout().lines.size()); }
    /// The height all lines need.
    float PreferredHeight() { return Layout().Height(); }

private:
    friend class UiPainter;
    struct Rendered;
    struct LayoutKey {
        std::string text;
        int fontSize = 0;
        bool wrap = true;
        float lineSpacing = 0.0f;
        float width = 0.0f;
        bool operator==(const LayoutKey&) const = default;
    };

    std::string text_;
    int fontSize_ = 30;
    TextAlign align_ = TextAlign::Left;
    TextVerticalAlign verticalAlign_ = TextVerticalAlign::Top;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;

    TextLayout layout_;
    std::optional<LayoutKey> layoutKey_;
    std::uint64_t layoutVersion_ = 0;
    std::unique_ptr<Rendered> rendered_;
};

}  // namespace engine
