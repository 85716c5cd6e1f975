#pragma once
// The carousel shop's ownership and selection, kept on the protected preference path
// (framework/protected_prefs.h): which bikes and road themes are owned, which are selected, and a
// few counters. Static operations only; they need a store bound to ProtectedPrefs (the game's
// scene setup binds it) and otherwise read defaults. Main thread only.

#include <string_view>

namespace Zorvane {

class Utils {
public:
    static constexpr std::string_view BUY_ITEM = "buy_item";
    static constexpr std::string_view SELECTED_ITEM = "select_item";
    static constexpr std::string_view CURR_ITEM = "curr_item";
    static constexpr std::string_view IS_RANDOM_ITEM = "is_random_item";
    static constexpr std::string_view ITEM_COUNT = "item_count";
    static constexpr std::string_view BUY_THEME = "buy_theme";
    static constexpr std::string_view SELECTED_THEME = "select_theme";
    static constexpr std::string_view CURR_THEME = "curr_theme";
    static constexpr std::string_view IS_RANDOM_THEME = "is_random_theme";
    static constexpr std::string_view THEME_COUNT = "theme_count";

    Utils() = delete;

    /// Bike `index` is owned; bike 0 is owned until stored otherwise.
    static bool IsBuyedItem(int index);
    static void SetBuyedItem(int index);
    /// Theme `index` is owned; theme 0 is owned until stored otherwise.
    static bool IsBuyTheme(int index);
    static void SetBuyedTheme(int index);

    static int GetCurrItem();
    static void SetCurrItem(int index);
    static int GetSelectedItemIndex();
    static void SetSelectedItemIndex(int index);
    static int GetCurrTheme();
    static void SetCurrTheme(int index);
    static int GetSelectThemeIndex();
    static void SetSelectedThemeIndex(int index);

    static bool IsRandomItem();
    static void SetIsRandomItem(bool isRandom);
    static bool IsRandomTheme();
    static void SetIsRandomTheme(bool isRandom);
    static int GetItemCount();  // 1 when absent
    static void SetItemCount(int count);
    static int GetThemeCount();  // 1 when absent
    static void SetThemeCount(int count);

    static int GetBestScore();
    /// Stores `newscore` only when it is greater than the stored best score.
    static void SetBestScore(int newscore);
};

}  // namespace Zorvane
