#pragma once
// Constant holders of the game's configuration: preference key names of the template framework,
// its common switches, the version texts per platform, and the advertisement settings. Data only.

#include <cstdint>
#include <string>
#include <string_view>

struct PrefKeys {
    /// The key of the template framework's currency balance (the only one of these in use).
    static constexpr std::string_view CURRENCY = "coins";
    static constexpr std::string_view SAVE_VERSION_CODE = "save_version_code";
    static constexpr std::string_view CURRENT_LEVEL = "current_level";
    static constexpr std::string_view CURRENT_SCORE = "current_score";
    static constexpr std::string_view HIGH_SCORE = "high_score";
    static constexpr bool MUSIC_ON = true;
    static constexpr bool SOUND_ON = true;
};

struct CommonConst {
    /// The protected preference path is switched on.
    static constexpr bool ENCRYPTION_PREFS = true;
    static constexpr std::int32_t MIN_LEVEL_TO_RATE = 3;
    /// The dimension mode handed to the tweening facility.
    static constexpr std::int32_t TWEEN_DIMENSION_MODE = 0;
};

struct GameVersion {
    static constexpr std::string_view ANDROID = "1.0.0";
    static constexpr std::string_view IOS = "1.0";
    static constexpr std::string_view WP = "1.0.0.0";
};

struct GameConfig {
    /// The advertisement units of the store channel, per kind and platform.
    struct AdUnitIds {
        std::string interstitialAndroid;
        std::string interstitialIos;
        std::string bannerAndroid;
        std::string bannerIos;
        std::string rewardedVideoAndroid;
        std::string rewardedVideoIos;
    };

    AdUnitIds adUnitIds;
    std::int32_t adPeriod = 0;
};
