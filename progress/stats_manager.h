#pragma once
// The player's lifetime statistics: races, total and average score, gems, flips and the share of
// bikes and road themes unlocked. The counters are static (one set per process) and updated by the
// riding and shop code before they call SaveStats; StatsManager stores them through the
// PlayerPrefsManager and fills the statistics screen's texts and bars. A scene behaviour; every
// reference below is a scene reference, not owned. Main thread only.

#include <cstdint>

#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

class PlayerPrefsManager;

class StatsManager : public engine::Behaviour {
public:
    PlayerPrefsManager* PPM = nullptr;
    engine::Text* T_Gems_Stats = nullptr;
    engine::Text* T_unlockedBikes = nullptr;
    engine::Text* T_unlockedThemes = nullptr;
    engine::Text* T_racesPlayed = nullptr;
    engine::Text* T_totalScore = nullptr;
    engine::Text* T_averageScore = nullptr;
    engine::Text* T_totalGems = nullptr;
    engine::Text* T_totalFlips = nullptr;

    static inline std::int32_t unlockedBikes = 1;
    static inline std::int32_t unlockedThemes = 1;
    float bikesPercentage = 0.0f;
    /// Counts one theme more than is unlocked, so it may exceed 1.
    float themesPercentage = 0.0f;
    static inline std::int32_t racesPlayed = 0;
    static inline std::int32_t totalScore = 0;
    static inline std::int32_t averageScore = 0;
    static inline std::int32_t totalGems = 0;
    static inline std::int32_t totalFlips = 0;

    /// Set in the scene; not used.
    engine::Transform* BikesTransform = nullptr;
    engine::Transform* ThemesTransform = nullptr;
    engine::Image* BikeFill = nullptr;
    engine::Image* ThemeFill = nullptr;

    void Start() override;

    /// Loads every counter from the store (totalGems from the gem balance "GEMS"), works out the
    /// two shares from the shop's bike and theme counts, and refreshes texts and bars. Without a
    /// shop, or with an empty list, that share stays as it was and an error line says why.
    void LoadStatsValues();
    /// Stores every counter, then LoadStatsValues().
    void SaveStats();
    void SetTexts();
    void SetFillAmount();

private:
    /// True when the PlayerPrefsManager is set; otherwise writes an error line naming `what`.
    bool HasStore(const char* what);
};
