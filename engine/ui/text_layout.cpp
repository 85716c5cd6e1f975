// Line breaking works on pieces that must stay together: a run of spaces, a word (letters and
// digits of scripts that put spaces between words), or one CJK character, with punctuation glued
// to the piece it belongs to. A short Chinese phrase (up to kShortPhrase characters between
// punctuation, spaces or other scripts) is one piece, so it moves to the next line whole rather
// than being split ("点击开始吧" stays together); a longer run breaks between any two characters.
// A paragraph's last line is never a lone CJK character when the line above can give it one. Lines
// are filled greedily by adding piece widths, and a line's width is the sum of its pieces (kerning
// across pieces is too small to matter). Chinese text repeats few pieces many times, so widths are
// measured once per distinct piece: a policy text of tens of thousands of characters lays out in a
// few milliseconds.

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

/// Chinese phrases of at most this many characters are kept on one line.
constexpr int kShortPhrase = 6;

/// The characters of `text` that are neither opening nor closing punctuation.
int LetterCount(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto [c, length] = Decode(text, i);
        i += length;
        count += !NeverStartsLine(c) && !NeverEndsLine(c);
    }
    return count;
}

bool EndsWithClosing(std::string_view text) {
    std::size_t last = text.size();
    while (last > 0 && (static_cast<unsigned char>(text[last - 1]) & 0xC0) == 0x80) {
        --last;
    }
    return last > 0 && NeverStartsLine(Decode(text, last - 1).first);
}

struct Piece {
    enum class Kind { Space, Word, Cjk };
    Kind kind = Kind::Word;
    std::string text;
    bool gluesNext = false;  // ends with an opening bracket or quote
    float width = 0.0f;
    std::vector<Piece> parts;  // a phrase's characters, laid out one by one when it is too wide
};

/// Joins each run of single CJK characters that is a short phrase into one piece. A run ends at
/// a piece of another kind and after a character that carries closing punctuation.
std::vector<Piece> KeepShortPhrases(std::vector<Piece> pieces) {
    using Kind = Piece::Kind;
    std::vector<Piece> out;
    for (std::size_t start = 0; start < pieces.size();) {
        std::size_t end = start + 1;
        if (pieces[start].kind == Kind::Cjk) {
            while (end < pieces.size() && pieces[end].kind == Kind::Cjk &&
                   !EndsWithClosing(pieces[end - 1].text)) {
                ++end;
            }
        }
        if (end - start > 1 && end - start <= static_cast<std::size_t>(kShortPhrase)) {
            Piece phrase;
            phrase.kind = Kind::Cjk;
            for (std::size_t i = start; i < end; ++i) {
                phrase.text += pieces[i].text;
                phrase.parts.push_back(std::move(pieces[i]));
            }
            phrase.gluesNext = phrase.parts.back().gluesNext;
            out.push_back(std::move(phrase));
        } else {
            for (std::size_t i = start; i < end; ++i) {
                out.push_back(std::move(pieces[i]));
            }
        }
        start = end;
    }
    return out;
}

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
            last = &pieces.emplace_back();
            last->kind = kind;
        }
        last->text.append(bytes);
        last->gluesNext = NeverEndsLine(c);
    }
    return KeepShortPhrases(std::move(pieces));
}

class LineFiller {
public:
    LineFiller(TTF_Font* font, float maxWidth, bool wrap, std::vector<TextLine>& lines)
        : widths_(font), maxWidth_(maxWidth), wrap_(wrap), lines_(lines) {}

    void Paragraph(std::string_view text) {
        paragraphStart_ = true;
        previous_.clear();
        for (Piece& piece : Split(text)) {
            piece.width = widths_.Of(piece.text);
            Add(piece);
        }
        AvoidLoneCharacter();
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
            if (piece.parts.empty()) {
                Cut(piece.text);
                return;
            }
            for (Piece part : piece.parts) {  // a phrase wider than a line breaks after all
                part.width = widths_.Of(part.text);
                Add(part);
            }
            return;
        }
        const bool movable = piece.kind == Piece::Kind::Cjk && spaces_.empty();
        Append(spaces_ + piece.text, spacesWidth_ + piece.width, movable);
        spaces_.clear();
        spacesWidth_ = 0.0f;
    }

    /// A last line of one CJK character takes the last piece of the line above along, when
    /// that is Chinese too and leaves something behind.
    void AvoidLoneCharacter() {
        if (!wrap_ || placed_.size() != 1 || !placed_[0].movable ||
            LetterCount(placed_[0].text) != 1 || previous_.size() < 2 ||
            !previous_.back().movable || previous_.back().width + width_ > maxWidth_) {
            return;
        }
        const Placed moved = previous_.back();
        TextLine& above = lines_.back();
        above.text.resize(above.text.size() - moved.text.size());
        above.width -= moved.width;
        line_ = moved.text + line_;
        width_ += moved.width;
        placed_.insert(placed_.begin(), moved);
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

    /// `movable`: a Chinese piece with no space before it, which may move to the next line.
    void Append(const std::string& text, float width, bool movable = false) {
        line_ += text;
        width_ += width;
        placed_.push_back({text, width, movable});
    }

    void Finish() {
        lines_.push_back({line_, width_});
        line_.clear();
        width_ = 0.0f;
        spaces_.clear();
        spacesWidth_ = 0.0f;
        previous_ = std::move(placed_);
        placed_.clear();
    }

    struct Placed {
        std::string text;
        float width;
        bool movable;
    };

    Widths widths_;
    float maxWidth_;
    bool wrap_;
    std::vector<TextLine>& lines_;
    std::string line_;
    float width_ = 0.0f;
    std::string spaces_;  // between the line so far and the next piece
    float spacesWidth_ = 0.0f;
    bool paragraphStart_ = true;
    std::vector<Placed> placed_;    // what the current line is made of
    std::vector<Placed> previous_;  // the same of the paragraph's line before it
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
