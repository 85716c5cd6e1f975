#pragma once
// The road colour themes of the shop, in shop order; theme 0 is free. Each reads well on every
// background colour the game shows (bright blue, red, magenta, cyan and green): light and dark
// tones rather than hues.

#include <array>

#include "engine/scene/math.h"

namespace content {

inline constexpr std::array<engine::Color, 8> kThemeColors = {
    engine::Color::Hex(0xFFFFFF),  // 白昼
    engine::Color::Hex(0x14102A),  // 墨夜
    engine::Color::Hex(0xFFE066),  // 金光
    engine::Color::Hex(0xC9D6E3),  // 银霜
    engine::Color::Hex(0xFFF1C9),  // 象牙
    engine::Color::Hex(0x2B2B2B),  // 炭灰
    engine::Color::Hex(0xFFB3E6),  // 樱粉
    engine::Color::Hex(0x012A4A),  // 深海
};

}  // namespace content
