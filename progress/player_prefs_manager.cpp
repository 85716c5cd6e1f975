/*
 * Turns each progress counter into one integer read or write in the engine's preference store. The
 * named pairs only choose a key field and a default; all of them pass through Save and Load.
 * Purchase flags append the item's index to a key stem, so each bike or theme has an entry of its
 * own, and buying one changes no unlock counter here.
 */
#include "progress/player_prefs_manager.h"

#include "engine/app/engine.h"
#include "engine/prefs/preference_store.h"

void PlayerPrefsManager::Save(const std::string& key, int value) {
    GetEngine().GetPrefs().SetInt(key, value);
}

int PlayerPrefsManager::Load(const std::string& key, int defaultValue) {
    return GetEngine().GetPrefs().GetInt(key, defaultValue);
}

void PlayerPrefsManager::SaveUnlockedBikes(int unlockedBikesAmount) {
    Save(unlockedBikes, unlockedBikesAmount);
}
int PlayerPrefsManager::LoadUnlockedBikes() {
    // Before anything is stored, one bike counts as unlocked, yet LoadBikePurchased still gives 0
    // for index 0.
    return Load(unlockedBikes, 1);
}

void PlayerPrefsManager::SaveUnlockedThemes(int unlockedThemesAmount) {
    Save(unlockedThemes, unlockedThemesAmount);
}
int PlayerPrefsManager::LoadUnlockedThemes() {
    return Load(unlockedThemes, 1);
}

void PlayerPrefsManager::SaveRacesPlayed(int rp) {
    Save(racesPlayed, rp);
}
int PlayerPrefsManager::LoadRacesPlayed() {
    return Load(racesPlayed, 0);
}

void PlayerPrefsManager::SaveTotalScore(int ts) {
    Save(totalScore, ts);
}
int PlayerPrefsManager::LoadTotalScore() {
    return Load(totalScore, 0);
}

void PlayerPrefsManager::SaveAverageScore(int avs) {
    Save(averageScore, avs);
}
int PlayerPrefsManager::LoadAverageScore() {
    return Load(averageScore, 0);
}

void PlayerPrefsManager::SaveTotalGems(int tg) {
    Save(totalGems, tg);
}
int PlayerPrefsManager::LoadTotalGems() {
    // A separate entry from the balance LoadGems reads, though both default to 1000.
    return Load(totalGems, 1000);
}

void PlayerPrefsManager::SaveTotalFlips(int tf) {
    Save(totalFlips, tf);
}
int PlayerPrefsManager::LoadTotalFlips() {
    return Load(totalFlips, 0);
}

void PlayerPrefsManager::SaveBestScore(int bs) {
    Save(bestScore, bs);
}
int PlayerPrefsManager::LoadBestScore() {
    return Load(bestScore, 0);
}

void PlayerPrefsManager::SaveGems(int g) {
    Save(gems, g);
}
int PlayerPrefsManager::LoadGems() {
    return Load(gems, 1000);
}

void PlayerPrefsManager::SaveBikePurchased(int bikeIndex) {
    // With the default stem, index 3 gives "BIKEPURCHASED3".
    const std::string key = bikePurchased + std::to_string(bikeIndex);
    Save(key, 1);
    GetEngine().GetLog().Info("Bike purchased Saved : " + std::to_string(Load(key, 0)));
}
int PlayerPrefsManager::LoadBikePurchased(int bikeIndex) {
    return Load(bikePurchased + std::to_string(bikeIndex), 0);
}

void PlayerPrefsManager::SaveThemePurchased(int themeIndex) {
    Save(themePurchased + std::to_string(themeIndex), 1);
}
int PlayerPrefsManager::LoadThemePurchased(int themeIndex) {
    // 0 means not bought; SaveThemePurchased writes only 1, so it can't take a purchase back.
    return Load(themePurchased + std::to_string(themeIndex), 0);
}
