// The settings file: TOML text through Settings::Parse, then every key the game reads, as the
// type the game reads it as and as the other two types, the desktop channel's options, the window
// size and the list of keys. A text that does not parse and a key of the wrong type (or a window
// size out of bounds) must each be a SettingsError naming the source.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/settings_file.h"
#include "bridge/desktop_channel.h"
#include "engine/app/settings.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr const char* kSource = "settings.toml";

/// Runs one typed read; a SettingsError must name the source.
template <typename Read>
void Try(Read read) {
    try {
        read();
    } catch (const engine::SettingsError& e) {
        fuzz::Require(std::string(e.what()).starts_with(kSource),
                      "a settings error names the file");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Settings settings;
    try {
        settings = engine::Settings::Parse(fuzz::AsText(data, size), kSource);
    } catch (const engine::SettingsError& e) {
        fuzz::Require(std::string(e.what()).starts_with(kSource), "a parse error names the file");
        return 0;
    }
    fuzz::Require(settings.Loaded(), "parsed settings are loaded");
    for (std::string_view key : app::kSettingsKeys) {
        Try([&] { settings.GetString(key); });
        Try([&] { settings.GetInt(key); });
        Try([&] { settings.GetBool(key); });
    }
    Try([&] { bridge::DesktopChannel::Options::FromSettings(settings); });
    Try([&] { app::WindowOptions(settings); });
    settings.Keys();  // TOML allows an empty quoted key: "" = 1 lists ""
    return 0;
}
