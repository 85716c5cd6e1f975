#pragma once
// The template's own progress: its currency balance and its unlocked level, kept on the protected
// path (protected_prefs.h) under "coins" and "unlocked_level". The game itself counts gems
// elsewhere; only its developer start-up switches write these. Main thread only.

#include <cstdint>
#include <string_view>

namespace framework {

class ProgressStore {
public:
    static constexpr std::string_view kCurrencyKey = "coins";
    static constexpr std::string_view kUnlockedLevelKey = "unlocked_level";

    ProgressStore() = delete;

    /// 0 until a balance is stored.
    static std::int32_t Balance();
    /// Stores the balance and saves the preference store at once.
    static void SetBalance(std::int32_t balance);
    /// 1 (the first level) until a level is stored.
    static std::int32_t UnlockedLevel();
    static void SetUnlockedLevel(std::int32_t level);
};

}  // namespace framework
