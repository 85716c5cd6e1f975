#pragma once
// The analytics hook. This build sends no analytics: every event is dropped. The game logs the
// player's answer to the rating dialog through it ("rate_dialog" with "rate" or "later").

#include <string_view>

class CFirebase {
public:
    CFirebase() = delete;

    static void LogEvent(std::string_view /*contentType*/) {}
    static void LogEvent(std::string_view /*contentType*/, std::string_view /*itemID*/) {}
    static void LogEvent(std::string_view /*contentType*/, std::string_view /*itemID*/,
                         double /*value*/) {}
};
