/*
 * Turns the settings file into checked values. LoadSettings picks and parses the file, warns about
 * keys outside kSettingsKeys, then calls WindowOptions just for its range check and drops the
 * result. WindowOptions reads both sides through Side, which throws on a size out of bounds.
 */
#include "app/settings_file.h"

#include <algorithm>
#include <string>

namespace app {

namespace {

int Side(const engine::Settings& settings, std::string_view key, int fallback) {
    const std::optional<std::int64_t> side = settings.GetInt(key);
    if (!side) {
        return fallback;
    }
    // Compared as 64-bit, before the cast below: 4294967416 (2^32 + 120) is refused here instead
    // of wrapping to 120. Both bounds themselves pass; the fallback above skips this check.
    if (*side < kMinWindowSide || *side > kMaxWindowSide) {
        throw engine::SettingsError(settings.Source() + ": " + std::string(key) + " must be from " +
                                    std::to_string(kMinWindowSide) + " to " +
                                    std::to_string(kMaxWindowSide) + " pixels, not " +
                                    std::to_string(*side));
    }
    return static_cast<int>(*side);
}

}  // namespace

engine::Settings LoadSettings(const CommandLine& commandLine, std::ostream& warnings) {
    using IfMissing = engine::Settings::IfMissing;
    engine::Settings settings =
        commandLine.settingsFile
            ? engine::Settings::Load(*commandLine.settingsFile, IfMissing::Error)
            : engine::Settings::Load(DefaultSettingsFile(), IfMissing::Empty);
    for (const std::string& key : settings.Keys()) {
        if (std::find(std::begin(kSettingsKeys), std::end(kSettingsKeys), key) ==
            std::end(kSettingsKeys)) {
            // The key also stays in the returned settings.
            warnings << "motoflip: " << settings.Source() << ": unknown key \"" << key
                     << "\" is ignored\n";
        }
    }
    WindowOptions(settings);  // a bad size stops headless runs too
    return settings;
}

engine::SdlWindow::Options WindowOptions(const engine::Settings& settings) {
    engine::SdlWindow::Options options;
    // The struct's own default is the fallback, so an absent key leaves the width unchanged.
    options.width = Side(settings, "window.width", options.width);
    options.height = Side(settings, "window.height", options.height);
    return options;
}

}  // namespace app
