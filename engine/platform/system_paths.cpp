#include "engine/platform/system_paths.h"

#include <SDL.h>

#include <memory>
#include <optional>

#if MOTOFLIP_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace engine {

namespace {

constexpr const char* kUiFontFallback = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

#if MOTOFLIP_FONTCONFIG
/// The file fontconfig has for exactly this family: its best match is any font at all when the
/// family is not installed, so the match's family is checked. A configuration of its own, freed
/// after the look-up, leaves fontconfig's global one alone (and nothing allocated behind).
std::optional<std::filesystem::path> FontconfigFile(const char* family) {
    struct Destroy {
        void operator()(FcConfig* config) const { FcConfigDestroy(config); }
        void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
    };
    std::unique_ptr<FcConfig, Destroy> config(FcInitLoadConfigAndFonts());
    if (!config) {
        return std::nullopt;
    }
    using Pattern = std::unique_ptr<FcPattern, Destroy>;
    Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(family)));
    if (!wanted) {
        return std::nullopt;
    }
    FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config.get(), wanted.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    FcChar8* found = nullptr;
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &found) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(found, reinterpret_cast<const FcChar8*>(family)) == 0) {
            return std::filesystem::path(reinterpret_cast<const char*>(file));
        }
    }
    return std::nullopt;
}
#endif

}  // namespace

std::filesystem::path ProgramDir() {
    std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), SDL_free);
    return base ? std::filesystem::path(base.get()).parent_path() : std::filesystem::path();
}

const std::filesystem::path& UiFontFile() {
    static const std::filesystem::path file = [] {
#if MOTOFLIP_FONTCONFIG
        if (auto found = FontconfigFile(kUiFontFamily)) {
            return *found;
        }
#endif
        return std::filesystem::path(kUiFontFallback);
    }();
    return file;
}

}  // namespace engine
