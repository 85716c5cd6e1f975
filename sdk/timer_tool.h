#pragma once
// The clock and flags behind the pacing of advertisements shown when the app returns from the
// background (see sdk_manager.h). Static only; the values last until the process ends and are
// never stored. Main thread only.

#include <chrono>
#include <functional>
#include <optional>

class TimerTool {
public:
    using Clock = std::chrono::system_clock;

    TimerTool() = delete;

    /// A splash advertisement has been shown in this process.
    static inline bool IsHaveShowSplash = false;
    /// The next return to the foreground may show a splash advertisement (Oppo, Vivo).
    static inline bool IsFirstShowSplash = false;
    /// The next return to the foreground may show an interstitial (Xiaomi).
    static inline bool IsFirstShowInters = true;
    /// When the last splash advertisement was requested; unset until then.
    static inline std::optional<Clock::time_point> LastDateTime;
    /// The current local date and time; tests put a clock of their own here.
    static inline std::function<Clock::time_point()> Now = [] { return Clock::now(); };

    /// Stores the current time in LastDateTime.
    static void SetLastDateTime();
    /// Whole seconds from LastDateTime to now, truncated towards zero (negative when the clock
    /// was set back); an unset LastDateTime is set to now first.
    static int GetSpawn();
};
