/*
 * Opens one font file at the requested pixel sizes and keeps the recent ones, ordered by a use
 * counter. At starts SDL_ttf when first needed; any failure sets failed_, after which every call
 * returns null without retrying or logging again.
 */
#include "engine/ui/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "engine/platform/system_paths.h"

namespace engine {

FontLibrary::FontLibrary(Log& log, std::filesystem::path path)
    : log_(log), path_(std::move(path)) {}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit; left to the member's destructor, they would close
    // after it.
    fonts_.clear();
    if (started_) {
        TTF_Quit();
    }
}

void FontLibrary::Closer::operator()(TTF_Font* font) const {
    TTF_CloseFont(font);
}

void FontLibrary::Fail(const std::string& why) {
    failed_ = true;
    log_.Error("UI font " + path_.string() + ": " + why + "; texts are not shown");
}

TTF_Font* FontLibrary::At(int pixelSize) {
    if (failed_) {
        return nullptr;
    }
    // Clamped before the search, so 0 and -3 share the entry for size 1.
    pixelSize = std::max(pixelSize, 1);
    ++uses_;
    if (auto it = std::find_if(fonts_.begin(), fonts_.end(),
                               [&](const Open& o) { return o.pixelSize == pixelSize; });
        it != fonts_.end()) {
        it->lastUse = uses_;
        return it->font.get();
    }
    if (!started_) {
        if (path_.empty()) {
            path_ = UiFontFile();
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path_, ec)) {
            Fail("no such file (the font comes with the fonts-wqy-microhei package)");
            return nullptr;
        }
        if (TTF_Init() != 0) {
            Fail(std::string("SDL_ttf does not start: ") + TTF_GetError());
            return nullptr;
        }
        started_ = true;
    }
    // Makes room before opening, which closes the font least recently returned and invalidates its
    // pointer.
    if (fonts_.size() == kOpenSizes) {
        fonts_.erase(
            std::min_element(fonts_.begin(), fonts_.end(),
                             [](const Open& a, const Open& b) { return a.lastUse < b.lastUse; }));
    }
    TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
    if (!font) {
        // One size that fails to open disables the sizes already open too.
        Fail(std::string("cannot be opened: ") + TTF_GetError());
        return nullptr;
    }
    ++opened_;
    fonts_.push_back({pixelSize, std::unique_ptr<TTF_Font, Closer>(font), uses_});
    return font;
}

}  // namespace engine
