#pragma once
// The settings file as the game reads it: `--settings FILE` (which must exist) or the default
// file (which may be missing), each key in it checked against the keys the game reads, so that a
// typo is found, and the window size checked against its bounds.

#include <ostream>
#include <string_view>

#include "app/command_line.h"
#include "engine/app/settings.h"
#include "engine/platform/sdl_window.h"

namespace app {

/// Every key the game reads from the settings file.
inline constexpr std::string_view kSettingsKeys[] = {
    "window.width",           "window.height",   "server.host",    "server.user",
    "server.password",        "social.facebook", "social.twitter", "sdk.login",
    "sdk.interstitial_ready", "sdk.video_ready",
};

/// The bounds of either side of the window, in pixels.
inline constexpr int kMinWindowSide = 120;
inline constexpr int kMaxWindowSide = 8192;

/// Loads the settings the command line names, or the default file. Writes one warning line to
/// `warnings` for each key the game does not read. Throws engine::SettingsError naming the file
/// (and the key) for a file that cannot be read, one given by name that does not exist, and a
/// window side out of bounds.
engine::Settings LoadSettings(const CommandLine& commandLine, std::ostream& warnings);

/// The window of `settings` (the defaults where a side is not set). Throws engine::SettingsError
/// naming the file and the key for a side out of bounds.
engine::SdlWindow::Options WindowOptions(const engine::Settings& settings);

}  // namespace app
