/*
 * Remembers when the last splash was requested and measures the seconds since, reading the time
 * through the replaceable Now.
 */
#include "sdk/timer_tool.h"

void TimerTool::SetLastDateTime() {
    LastDateTime = Now();
}

int TimerTool::GetSpawn() {
    const Clock::time_point now = Now();
    // Storing the same `now` makes this first call return exactly 0.
    if (!LastDateTime) {
        LastDateTime = now;
    }
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(now - *LastDateTime).count());
}
