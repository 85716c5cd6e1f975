#pragma once
// The UI's font, opened with SDL_ttf at the pixel sizes asked for and kept open. The default is
// engine::UiFontFile() (WenQuanYi Micro Hei, which has Chinese glyphs), looked up when a size is
// first asked for, so a run that shows no text never looks for it. Works without a display
// (layout needs no renderer). When the font cannot be opened, one error line says so and every size
// reads as missing, so texts lay out empty and draw nothing. Owned by the EventSystem; main thread
// only.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;

class FontLibrary {
public:
    /// An empty path stands for the default.
    FontLibrary(Log& log, std::filesystem::path path);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font at this size in pixels (at least 1), or nullptr when the font is unusable.
    TTF_Font* At(int pixelSize);

private:
    struct Closer {
        void operator()(TTF_Font* font) const;
    };
    void Fail(const std::string& why);

    Log& log_;
    std::filesystem::path path_;
    bool started_ = false;
    bool failed_ = false;
    std::map<int, std::unique_ptr<TTF_Font, Closer>> fonts_;
};

}  // namespace engine
