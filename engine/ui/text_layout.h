#pragma once
// Breaks UTF-8 text into lines for a font, without drawing anything (so it runs headless).
// Lines end at '\n' and, when wrapping, where the next piece would pass the width: at spaces and
// on either side of a Chinese, Japanese or Korean character; a word longer than a whole line is
// cut between characters. Closing punctuation (，。！？ and the like) never starts a line and
// opening brackets and quotes never end one. Spaces where a line was broken are dropped.

#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct TextLine {
    std::string text;
    float width = 0.0f;  ///< in the font's pixels
};

struct TextLayout {
    std::vector<TextLine> lines;
    float lineHeight = 0.0f;  ///< the font's line skip times the line spacing

    float Height() const { return static_cast<float>(lines.size()) * lineHeight; }
};

/// `maxWidth` in the font's pixels matters only when `wrap`.
TextLayout BreakLines(TTF_Font* font, std::string_view text, float maxWidth, bool wrap,
                      float lineSpacing);

}  // namespace engine
