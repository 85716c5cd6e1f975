// Line breaking works on pieces that must stay together: a run of spaces, a word (letters and
// digits of scripts that put spaces between words), or one CJK character, with punctuation glued
// to the piece it belongs to. Lines are filled greedily by adding piece widths, and a line's width
// is the sum of its pieces (kerning across pieces is too small to matter). Chinese text repeats
// few pieces many times, so widths are measured once per distinct piece: a policy text of tens
// of thousands of characters lays out in a few milliseconds.

#include "engine/ui/text_layout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "engine/text/utf8.h"

namespace engine {

namespace {

/// Decodes the code point at `text[i]` and its byte length; a malformed byte counts as one
/// character of its own.
std::pair<char32_t, std::size_t> Decode(std::string_view text, std::size_t i) {
    const std::optional<Utf8Sequence> sequence = DecodeUtf8(text, i);
    return sequence ? std::pair{sequence->codePoint, sequence->length}
                    : std::pair<char32_t, std::size_t>{0xFFFD, 1};
}

/// Characters with a break opportunity on either side.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool NeverStartsLine(char32_t c) {
    static constexpr std::u32string_view kClosing = U"，。、；：？！）》」』】〉”’…—～·,.;:?!)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool NeverEndsLine(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（《「『【〈“‘([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

struct Piece {
    enum class Kind { Space, Word, Cjk };
    Kind kind;
    std::string text;
    bool gluesNext = false;  // ends with an opening bracket or quote
    float width = 0.0f;
};

class Widths {
public:
    explicit Widths(TTF_Font* font) : font_(font) {}
    float Of(const std::string& text) {
        auto [it, added] = known_.try_emplace(text, 0.0f);
        int w = 0;
        int h = 0;
        if (added && TTF_SizeUTF8(font_, text.c_str(), &w, &h) == 0) {
            it->second = static_cast<float>(w);
        }
        return it->second;
    }

private:
    TTF_Font* font_;
    std::unordered_map<std::string, float> known_;
};

std::vector<Piece> Split(std::string_view paragraph) {
    using Kind = Piece::Kind;
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < paragraph.size();) {
        auto [c, length] = Decode(paragraph, i);
        std::string_view bytes = paragraph.substr(i, length);
        i += length;
        Piece* last = pieces.empty() ? nullptr : &pieces.back();
        Kind kind = IsSpace(c) ? Kind::Space : IsCjk(c) ? Kind::Cjk : Kind::Word;
        bool joins = false;
        if (last && kind == Kind::Space) {
            joins = last->kind == Kind::Space;
        } else if (last && last->kind != Kind::Space) {
            joins = last->gluesNext || NeverStartsLine(c) ||
                    (kind == Kind::Word && last->kind == Kind::Word);
        }
        if (!joins) {
            pieces.push_back({kind, {}});
            last = &pieces.back();
        }
        last->text.append(bytes);
        last->gluesNext = NeverEndsLine(c);
    }
    return pieces;
}

class LineFiller {
public:
    LineFiller(TTF_Font* font, float maxWidth, bool wrap, std::vector<TextLine>& lines)
        : widths_(font), maxWidth_(maxWidth), wrap_(wrap), lines_(lines) {}

    void Paragraph(std::string_view text) {
        paragraphStart_ = true;
        for (Piece& piece : Split(text)) {
            piece.width = widths_.Of(piece.text);
            Add(piece);
        }
        Finish();
    }

private:
    void Add(const Piece& piece) {
        if (piece.kind == Piece::Kind::Space) {
            if (paragraphStart_) {
                Append(piece.text, piece.width);  // indentation is kept
            } else if (!line_.empty()) {
                spaces_ += piece.text;
                spacesWidth_ += piece.width;
            }
            return;
        }
        paragraphStart_ = false;
        if (wrap_ && !line_.empty() && width_ + spacesWidth_ + piece.width > maxWidth_) {
            Finish();
        }
        if (wrap_ && line_.empty() && piece.width > maxWidth_) {
            Cut(piece.text);
            return;
        }
        Append(spaces_ + piece.text, spacesWidth_ + piece.width);
        spaces_.clear();
        spacesWidth_ = 0.0f;
    }

    /// Lays out a piece wider than a line, character by character (at least one a line).
    void Cut(std::string_view text) {
        for (std::size_t i = 0; i < text.size();) {
            std::size_t length = Decode(text, i).second;
            std::string character(text.substr(i, length));
            i += length;
            float w = widths_.Of(character);
            if (!line_.empty() && width_ + w > maxWidth_) {
                Finish();
            }
            Append(character, w);
        }
    }

    void Append(const std::string& text, float width) {
        line_ += text;
        width_ += width;
    }

    void Finish() {
        lines_.push_back({line_, width_});
        line_.clear();
        width_ = 0.0f;
        spaces_.clear();
        spacesWidth_ = 0.0f;
    }

    Widths widths_;
    float maxWidth_;
    bool wrap_;
    std::vector<TextLine>& lines_;
    std::string line_;
    float width_ = 0.0f;
    std::string spaces_;  // between the line so far and the next piece
    float spacesWidth_ = 0.0f;
    bool paragraphStart_ = true;
};

}  // namespace

TextLayout BreakLines(TTF_Font* font, std::string_view text, float maxWidth, bool wrap,
                      float lineSpacing) {
    TextLayout layout;
    if (!font || text.empty()) {
        return layout;
    }
    layout.lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * lineSpacing;
    LineFiller filler(font, maxWidth, wrap, layout.lines);
    for (std::size_t start = 0;;) {
        std::size_t end = text.find('\n', start);
        filler.Paragraph(
            text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return layout;
}

}  // namespace engine
