#include "progress/stats_manager.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/app/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "progress/player_prefs_manager.h"
#include "shop/shop_manager.h"

namespace {

/// A share as a percentage with one decimal ("12.5%"), halves rounded away from zero.
std::string Percent(float share) {
    const double tenths = std::round(static_cast<double>(share) * 1000.0);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", tenths / 10.0);
    return text;
}

void Show(engine::Text* text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

}  // namespace

void StatsManager::Start() {
    LoadStatsValues();
}

bool StatsManager::HasStore(const char* what) {
    if (PPM) {
        return true;
    }
    GetEngine().GetLog().Error(
        std::string("StatsManager: no PlayerPrefsManager (PPM) is set, so ") + what);
    return false;
}

void StatsManager::LoadStatsValues() {
    if (!HasStore("the statistics cannot be loaded")) {
        return;
    }
    unlockedBikes = PPM->LoadUnlockedBikes();
    unlockedThemes = PPM->LoadUnlockedThemes();
    racesPlayed = PPM->LoadRacesPlayed();
    totalScore = PPM->LoadTotalScore();
    averageScore = PPM->LoadAverageScore();
    totalGems = PPM->LoadGems();
    totalFlips = PPM->LoadTotalFlips();

    auto& log = GetEngine().GetLog();
    const ShopManager* shop = ShopManager::Instance;
    if (!shop) {
        log.Error("StatsManager: there is no shop, so the unlocked shares cannot be worked out");
    } else {
        if (shop->BikesSprite.empty()) {
            log.Error("StatsManager: the shop lists no bikes; the bike share stays as it was");
        } else {
            bikesPercentage =
                static_cast<float>(unlockedBikes) / static_cast<float>(shop->BikesSprite.size());
        }
        if (shop->ThemesColor.empty()) {
            log.Error(
                "StatsManager: the shop lists no road themes; the theme share stays as it was");
        } else {
            themesPercentage = static_cast<float>(unlockedThemes + 1) /
                               static_cast<float>(shop->ThemesColor.size());
        }
    }
    SetTexts();
    SetFillAmount();
}

void StatsManager::SaveStats() {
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
    LoadStatsValues();
}

void StatsManager::SetTexts() {
    Show(T_unlockedBikes, Percent(bikesPercentage));
    Show(T_unlockedThemes, Percent(themesPercentage));
    Show(T_racesPlayed, std::to_string(racesPlayed));
    Show(T_totalScore, std::to_string(totalScore));
    Show(T_averageScore, std::to_string(averageScore));
    Show(T_totalGems, std::to_string(GameController::GEMS));
    Show(T_totalFlips, std::to_string(totalFlips));
    Show(T_Gems_Stats, std::to_string(GameController::GEMS));
}

void StatsManager::SetFillAmount() {
    if (BikeFill) {
        BikeFill->SetFillAmount(bikesPercentage);
    }
    if (ThemeFill) {
        ThemeFill->SetFillAmount(themesPercentage);
    }
}
