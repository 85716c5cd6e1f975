/*
 * Reads and writes plane and background progress through ProtectedPrefs, each getter supplying the
 * value used when its key is absent. Ownership takes one boolean per item under an indexed key,
 * while selection, current item, random choice and counts are single entries. The setters are
 * independent: marking an item owned changes neither the count nor the selection, so a caller that
 * wants them in step writes each one.
 */
#include "progress/playerfs_utils.h"

#include <string>
#include <string_view>

#include "framework/protected_prefs.h"

namespace Zorvane {
namespace {

using framework::ProtectedPrefs;

// Adds no separator, so the stem must end with its own: "buyed_bg_" and 2 give "buyed_bg_2".
std::string Indexed(std::string_view stem, int index) {
    return std::string(stem) + std::to_string(index);
}

}  // namespace

int PlayerfsUtils::GetBestScore() {
    return ProtectedPrefs::GetInt("best_score", 0);
}
void PlayerfsUtils::SetBestScore(int newscore) {
    // An equal score writes nothing. With no best stored the comparison is against 0, so a first
    // score of 0 isn't stored either.
    if (newscore > GetBestScore()) {
        ProtectedPrefs::SetInt("best_score", newscore);
    }
}

int PlayerfsUtils::GetCoin() {
    return ProtectedPrefs::GetInt("COINS", 1000);
}
void PlayerfsUtils::SetCoin(int _coin) {
    ProtectedPrefs::SetInt("COINS", _coin);
}

bool PlayerfsUtils::IsBuyedBall(int index) {
    // The default is true for index 0 alone, so the first plane needs no write to be owned.
    return ProtectedPrefs::GetBool(Indexed("buyed_plane_", index), index == 0);
}
void PlayerfsUtils::SetBuyedBall(int index) {
    ProtectedPrefs::SetBool(Indexed("buyed_plane_", index), true);
}

int PlayerfsUtils::GetSelectedBallIndex() {
    return ProtectedPrefs::GetInt("selected_plane", 0);
}
void PlayerfsUtils::SetSelectedBallIndex(int index) {
    ProtectedPrefs::SetInt("selected_plane", index);
}

bool PlayerfsUtils::IsBuyBg(int index) {
    return ProtectedPrefs::GetBool(Indexed("buyed_bg_", index), index == 0);
}
void PlayerfsUtils::SetBuyedBg(int index) {
    ProtectedPrefs::SetBool(Indexed("buyed_bg_", index), true);
}

int PlayerfsUtils::GetSelectBgIndex() {
    return ProtectedPrefs::GetInt("selected_bg", 0);
}
void PlayerfsUtils::SetSelectedBgIndex(int index) {
    ProtectedPrefs::SetInt("selected_bg", index);
}

int PlayerfsUtils::GetCurrBall() {
    return ProtectedPrefs::GetInt("Curr_plane", 0);
}
void PlayerfsUtils::SetCurrBall(int index) {
    ProtectedPrefs::SetInt("Curr_plane", index);
}

int PlayerfsUtils::GetCurrBg() {
    return ProtectedPrefs::GetInt("Curr_bg", 0);
}
void PlayerfsUtils::SetCurrBg(int index) {
    ProtectedPrefs::SetInt("Curr_bg", index);
}

bool PlayerfsUtils::IsRandomBall() {
    return ProtectedPrefs::GetBool("IsRandomplane", false);
}
void PlayerfsUtils::SetIsRandomBall(bool isRandom) {
    ProtectedPrefs::SetBool("IsRandomplane", isRandom);
}

bool PlayerfsUtils::IsRandomBG() {
    return ProtectedPrefs::GetBool("IsRandomBG", false);
}
void PlayerfsUtils::SetIsRandomBG(bool isRandom) {
    ProtectedPrefs::SetBool("IsRandomBG", isRandom);
}

int PlayerfsUtils::GetBallCount() {
    return ProtectedPrefs::GetInt("plane_Count", 1);
}
void PlayerfsUtils::SetBallCount(int _count) {
    ProtectedPrefs::SetInt("plane_Count", _count);
}

int PlayerfsUtils::GetBgCount() {
    // Starts at 1, in line with background 0 being owned by default; SetBuyedBg doesn't raise it.
    return ProtectedPrefs::GetInt("Bg_Count", 1);
}
void PlayerfsUtils::SetBgCount(int _count) {
    ProtectedPrefs::SetInt("Bg_Count", _count);
}

}  // namespace Zorvane
