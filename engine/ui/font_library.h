#pragma once
// The UI's font, opened with SDL_ttf at the pixel sizes asked for. The default is
// engine::UiFontFile() (WenQuanYi Micro Hei, which has Chinese glyphs), looked up when a size is
// first asked for, so a run that shows no text never looks for it. Works without a display
// (layout needs no renderer). When the font cannot be opened, one error line says so and every size
// reads as missing, so texts lay out empty and draw nothing. Owned by the EventSystem; main thread
// only.
//
// Only the kOpenSizes sizes used last stay open: each open size holds about a quarter of a
// megabyte of the font's tables and the glyphs it has drawn, and opens again in a fraction of a
// millisecond, while texts keep their lines as textures and need the font only to be laid out or
// drawn anew. A font from At is therefore valid until the next call of At.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;

class FontLibrary {
public:
    static constexpr std::size_t kOpenSizes = 8;

    /// An empty path stands for the default.
    FontLibrary(Log& log, std::filesystem::path path);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font at this size in pixels (at least 1), or nullptr when the font is unusable. Valid
    /// until the next call.
    TTF_Font* At(int pixelSize);
    /// How many times a size was opened (again after it was closed, too).
    std::int64_t Opened() const { return opened_; }

private:
    struct Closer {
        void operator()(TTF_Font* font) const;
    };
    void Fail(const std::string& why);

    Log& log_;
    std::filesystem::path path_;
    bool started_ = false;
    bool failed_ = false;
    struct Open {
        int pixelSize;
        std::unique_ptr<TTF_Font, Closer> font;
        std::uint64_t lastUse;
    };
    std::vector<Open> fonts_;  // at most kOpenSizes
    std::uint64_t uses_ = 0;
    std::int64_t opened_ = 0;
};

}  // namespace engine
