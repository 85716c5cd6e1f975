#pragma once
// The player's lifetime statistics: races, total and average score, gems, flips and the share of
// bikes and road themes unlocked. The counters are static (one set per process) and updated by the
// riding and shop code before they call SaveStats; StatsManager stores them through the
// PlayerPrefsManager and fills the statistics screen's texts and bars. A scene behaviour; every
// reference below is a scene reference, not owned. Main thread only.

#include <cstdint>
#include <string>

#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

class ItemCatalogue;
class PlayerPrefsManager;

class StatsManager : public engine::Behaviour {
public:
    PlayerPrefsManager* PPM = nullptr;
    /// The shop's catalogue, which the unlocked shares are counted against.
    const ItemCatalogue* Shop = nullptr;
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

    /// Counts a finished race: one race more, its score, gems and flips added and the average
    /// worked out again. Every counter stops at its limit instead of wrapping round.
    static void CountRace(std::int32_t score, std::int32_t gems, std::int32_t flips);
    /// One bike, or one road theme, more unlocked (stopping at the limit).
    static void CountUnlockedBike();
    static void CountUnlockedTheme();

    /// Loads every counter from the store (totalGems from the gem balance "GEMS"), works out the
    /// two shares from the shop's bike and theme counts, and refreshes texts and bars. Without a
    /// shop, or with an empty list, that share stays as it was and an error line says why. A
    /// stored count below 0 (which no game writes) is refused with an error line naming the key,
    /// and counting goes on from 0.
    void LoadStatsValues();
    /// Stores every counter, then LoadStatsValues().
    void SaveStats();
    void SetTexts();
    void SetFillAmount();

private:
    /// True when the PlayerPrefsManager is set; otherwise writes an error line naming `what`.
    bool HasStore(const char* what);
    /// `stored`, the count read under `key`, or 0 with an error line when it is negative.
    std::int32_t Count(std::int32_t stored, const std::string& key);
};
