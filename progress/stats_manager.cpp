/*
 * Keeps the lifetime counters and shows them on the statistics screen. The static counting methods
 * change memory only; SaveStats writes the counters through the PlayerPrefsManager and then
 * reloads them. LoadStatsValues works out the shares and refreshes texts and bars. Start loads as
 * well and overwrites the static counters, so new counts must be saved before another StatsManager
 * starts.
 */
#include "progress/stats_manager.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/app/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progress/counters.h"
#include "progress/game_status.h"
#include "progress/item_catalogue.h"
#include "progress/player_prefs_manager.h"

namespace {

/// A share as a percentage with one decimal ("12.5%"), halves rounded away from zero.
std::string Percent(float share) {
    // Works in tenths of a percent: 0.0625 gives 62.5, rounded to 63 and printed as "6.3%". Left
    // to printf, the exact tie 6.25 would commonly go to the even digit, "6.2%".
    const double tenths = std::round(static_cast<double>(share) * 1000.0);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", tenths / 10.0);
    return text;
}

void Show(engine::Text* text, const std::string& value) {
    // Text references are optional; an unset one is skipped.
    if (text) {
        text->SetText(value);
    }
}

}  // namespace

void StatsManager::Start() {
    LoadStatsValues();
}

void StatsManager::CountRace(std::int32_t score, std::int32_t gems, std::int32_t flips) {
    // Races and score must change before the average, which divides one by the other and drops the
    // fraction: 100 points over 2 races plus a race of 51 gives 151 / 3 = 50.
    racesPlayed = SaturatingAdd(racesPlayed, 1);
    totalScore = SaturatingAdd(totalScore, score);
    // Loaded counts are never negative, but the counters are open to anyone: no division by 0.
    averageScore = racesPlayed > 0 ? totalScore / racesPlayed : 0;
    totalGems = SaturatingAdd(totalGems, gems);
    totalFlips = SaturatingAdd(totalFlips, flips);
}

void StatsManager::CountUnlockedBike() {
    unlockedBikes = SaturatingAdd(unlockedBikes, 1);
}

void StatsManager::CountUnlockedTheme() {
    unlockedThemes = SaturatingAdd(unlockedThemes, 1);
}

bool StatsManager::HasStore(const char* what) {
    if (PPM) {
        return true;
    }
    // `what` finishes the sentence after "so", so callers pass a clause.
    GetEngine().GetLog().Error(
        std::string("StatsManager: no PlayerPrefsManager (PPM) is set, so ") + what);
    return false;
}

std::int32_t StatsManager::Count(std::int32_t stored, const std::string& key) {
    if (stored >= 0) {
        return stored;
    }
    GetEngine().GetLog().Error("StatsManager: the stored \"" + key + "\" is " +
                               std::to_string(stored) +
                               ", which is no count; counting goes on from 0");
    return 0;
}

void StatsManager::LoadStatsValues() {
    if (!HasStore("the statistics cannot be loaded")) {
        return;
    }
    // The key field goes along so that an error names the key really read, even if the scene
    // changed it.
    unlockedBikes = Count(PPM->LoadUnlockedBikes(), PPM->unlockedBikes);
    unlockedThemes = Count(PPM->LoadUnlockedThemes(), PPM->unlockedThemes);
    racesPlayed = Count(PPM->LoadRacesPlayed(), PPM->racesPlayed);
    totalScore = Count(PPM->LoadTotalScore(), PPM->totalScore);
    averageScore = Count(PPM->LoadAverageScore(), PPM->averageScore);
    totalGems = PPM->LoadGems();  // the balance, not a count: shown as it is
    totalFlips = Count(PPM->LoadTotalFlips(), PPM->totalFlips);

    auto& log = GetEngine().GetLog();
    if (!Shop) {
        log.Error("StatsManager: there is no shop, so the unlocked shares cannot be worked out");
    } else {
        if (Shop->BikeCount() == 0) {
            log.Error("StatsManager: the shop lists no bikes; the bike share stays as it was");
        } else {
            // Both sides become floats before dividing: 3 bikes of 12 give 0.25, where integer
            // division would give 0.
            bikesPercentage =
                static_cast<float>(unlockedBikes) / static_cast<float>(Shop->BikeCount());
        }
        if (Shop->ThemeCount() == 0) {
            log.Error(
                "StatsManager: the shop lists no road themes; the theme share stays as it was");
        } else {
            themesPercentage =
                static_cast<float>(unlockedThemes + 1) / static_cast<float>(Shop->ThemeCount());
        }
    }
    // Runs even when a share couldn't be worked out; the screen then shows the earlier share, 0 at
    // first.
    SetTexts();
    SetFillAmount();
}

void StatsManager::SaveStats() {
    // Returning here also skips the reload, so the counters stay in memory as they are.
    if (!HasStore("the statistics are not stored")) {
        return;
    }
    PPM->SaveUnlockedBikes(unlockedBikes);
    PPM->SaveUnlockedThemes(unlockedThemes);
    PPM->SaveRacesPlayed(racesPlayed);
    PPM->SaveTotalScore(totalScore);
    PPM->SaveAverageScore(averageScore);
    PPM->SaveTotalFlips(totalFlips);
    PPM->SaveTotalGems(totalGems);
    // Between races is the quiet moment to fold the store's journal into its file: SQLite would
    // otherwise do it, with a disk sync, inside some gem's save in the middle of a race.
    GetEngine().GetPrefs().Save();
    // The new counts reach the shares and the screen through this reload, so callers need no
    // separate refresh.
    LoadStatsValues();
}

void StatsManager::SetTexts() {
    Show(T_unlockedBikes, Percent(bikesPercentage));
    Show(T_unlockedThemes, Percent(themesPercentage));
    Show(T_racesPlayed, std::to_string(racesPlayed));
    Show(T_totalScore, std::to_string(totalScore));
    Show(T_averageScore, std::to_string(averageScore));
    // Shows the live balance, which includes gems picked up but not yet stored, rather than the
    // totalGems counter.
    Show(T_totalGems, std::to_string(GameStatus::GEMS));
    Show(T_totalFlips, std::to_string(totalFlips));
    Show(T_Gems_Stats, std::to_string(GameStatus::GEMS));
}

void StatsManager::SetFillAmount() {
    if (BikeFill) {
        // The bar takes the plain share, 0.25 for a quarter, while the text shows it as "25.0%".
        BikeFill->SetFillAmount(bikesPercentage);
    }
    if (ThemeFill) {
        ThemeFill->SetFillAmount(themesPercentage);
    }
}
