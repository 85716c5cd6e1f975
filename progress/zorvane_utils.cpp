/*
 * Maps each shop value to its own ProtectedPrefs entry and caches nothing here, so a getter reads
 * the preferences afresh and a setter writes straight through, except the best score, which is
 * compared first. Getters supply the default for an absent key: a new profile owns and uses index
 * 0, has random choice off and counts of 1. Indices and counts are stored as given, so callers
 * keep them in range.
 */
#include "progress/zorvane_utils.h"

#include <string>

#include "framework/protected_prefs.h"

namespace Zorvane {
namespace {

using framework::ProtectedPrefs;

// Appends the index in decimal, so item 3 is kept under "buy_item3". Changing a stem or this
// format would lose sight of purchases already saved.
std::string Indexed(std::string_view stem, int index) {
    return std::string(stem) + std::to_string(index);
}

}  // namespace

bool Utils::IsBuyedItem(int index) {
    return ProtectedPrefs::GetBool(Indexed(BUY_ITEM, index), index == 0);
}
void Utils::SetBuyedItem(int index) {
    // Writes only true, so buying twice changes nothing.
    ProtectedPrefs::SetBool(Indexed(BUY_ITEM, index), true);
}

bool Utils::IsBuyTheme(int index) {
    return ProtectedPrefs::GetBool(Indexed(BUY_THEME, index), index == 0);
}
void Utils::SetBuyedTheme(int index) {
    ProtectedPrefs::SetBool(Indexed(BUY_THEME, index), true);
}

int Utils::GetCurrItem() {
    return ProtectedPrefs::GetInt(CURR_ITEM, 0);
}
void Utils::SetCurrItem(int index) {
    ProtectedPrefs::SetInt(CURR_ITEM, index);
}

int Utils::GetSelectedItemIndex() {
    return ProtectedPrefs::GetInt(SELECTED_ITEM, 0);
}
void Utils::SetSelectedItemIndex(int index) {
    ProtectedPrefs::SetInt(SELECTED_ITEM, index);
}

int Utils::GetCurrTheme() {
    return ProtectedPrefs::GetInt(CURR_THEME, 0);
}
void Utils::SetCurrTheme(int index) {
    ProtectedPrefs::SetInt(CURR_THEME, index);
}

int Utils::GetSelectThemeIndex() {
    return ProtectedPrefs::GetInt(SELECTED_THEME, 0);
}
void Utils::SetSelectedThemeIndex(int index) {
    ProtectedPrefs::SetInt(SELECTED_THEME, index);
}

bool Utils::IsRandomItem() {
    return ProtectedPrefs::GetBool(IS_RANDOM_ITEM, false);
}
void Utils::SetIsRandomItem(bool isRandom) {
    ProtectedPrefs::SetBool(IS_RANDOM_ITEM, isRandom);
}

bool Utils::IsRandomTheme() {
    return ProtectedPrefs::GetBool(IS_RANDOM_THEME, false);
}
void Utils::SetIsRandomTheme(bool isRandom) {
    ProtectedPrefs::SetBool(IS_RANDOM_THEME, isRandom);
}

int Utils::GetItemCount() {
    return ProtectedPrefs::GetInt(ITEM_COUNT, 1);
}
void Utils::SetItemCount(int count) {
    ProtectedPrefs::SetInt(ITEM_COUNT, count);
}

int Utils::GetThemeCount() {
    return ProtectedPrefs::GetInt(THEME_COUNT, 1);
}
void Utils::SetThemeCount(int count) {
    ProtectedPrefs::SetInt(THEME_COUNT, count);
}

int Utils::GetBestScore() {
    return ProtectedPrefs::GetInt("best_score", 0);
}
void Utils::SetBestScore(int newscore) {
    // An absent score reads as 0. With 120 stored, 120 or 90 writes nothing and 121 replaces it.
    if (newscore > GetBestScore()) {
        ProtectedPrefs::SetInt("best_score", newscore);
    }
}

}  // namespace Zorvane
