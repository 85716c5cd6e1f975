#pragma once
// The road colour themes of the shop, in shop order, with their names; theme 0 is free. Each
// reads well on every background colour the game shows (bright blue, red, magenta, cyan and
// green): light and dark tones, so that the line or the body beneath it stands out, in hues
// that tell the themes apart.

#include <array>

#include "engine/scene/math.h"

namespace content {

inline constexpr std::array<engine::Color, 8> kThemeColors = {
    engine::Color::Hex(0xFFFFFF), engine::Color::Hex(0x14102A), engine::Color::Hex(0xFFE066),
    engine::Color::Hex(0xA8D8FF), engine::Color::Hex(0xFFB36B), engine::Color::Hex(0x2B2B2B),
    engine::Color::Hex(0xFFB3E6), engine::Color::Hex(0x012A4A),
};
inline constexpr std::array<const char*, 8> kThemeNames = {"白昼", "墨夜", "金光", "冰蓝",
                                                           "蜜橙", "炭灰", "樱粉", "深海"};

}  // namespace content
