#pragma once
// The plain path of the progress store: the game's counters as integers in the host's preference
// store, one save and one load per counter. A behaviour on the game controller's object; the
// shop, the statistics and the shop pages hold references to it. The key-name fields are set at
// construction and may be changed by the scene, except `gems`: the shop writes the balance under
// the literal "GEMS". Every call goes straight to the store. Main thread only.

#include <string>

#include "engine/scene/behaviour.h"

class PlayerPrefsManager : public engine::Behaviour {
public:
    std::string unlockedBikes = "UNLOCKEDBIKES";
    std::string unlockedThemes = "UNLOCKEDTHEMES";
    std::string racesPlayed = "RACES";
    std::string totalScore = "TSCORE";
    std::string averageScore = "ASCORE";
    std::string totalGems = "TGEMS";
    std::string totalFlips = "TFLIPS";
    std::string bestScore = "BESTSCORE";
    std::string gems = "GEMS";
    std::string bikePurchased = "BIKEPURCHASED";
    std::string themePurchased = "THEMEPURCHASED";

    void SaveUnlockedBikes(int unlockedBikesAmount);
    int LoadUnlockedBikes();  // 1 when absent
    void SaveUnlockedThemes(int unlockedThemesAmount);
    int LoadUnlockedThemes();  // 1 when absent
    void SaveRacesPlayed(int rp);
    int LoadRacesPlayed();
    void SaveTotalScore(int ts);
    int LoadTotalScore();
    void SaveAverageScore(int avs);
    int LoadAverageScore();
    void SaveTotalGems(int tg);
    int LoadTotalGems();  // 1000 when absent
    void SaveTotalFlips(int tf);
    int LoadTotalFlips();
    void SaveBestScore(int bs);
    int LoadBestScore();
    void SaveGems(int g);
    int LoadGems();  // 1000 when absent

    /// Marks bike `bikeIndex` of the bike page as bought (1 under bikePurchased + index) and logs
    /// the value read back.
    void SaveBikePurchased(int bikeIndex);
    int LoadBikePurchased(int bikeIndex);
    /// Marks theme `themeIndex` of the theme page as bought; logs nothing.
    void SaveThemePurchased(int themeIndex);
    int LoadThemePurchased(int themeIndex);

private:
    void Save(const std::string& key, int value);
    int Load(const std::string& key, int defaultValue);
};
