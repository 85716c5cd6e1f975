#pragma once
// A second set of progress operations on the protected preference path, for planes and
// backgrounds: which are owned and selected, a few counters, the coin balance and the best
// score. "best_score" is the same key Zorvane::Utils uses. Static operations only; they need a
// store bound to ProtectedPrefs and otherwise read defaults. Main thread only.

namespace Zorvane {

class PlayerfsUtils {
public:
    PlayerfsUtils() = delete;

    static int GetBestScore();
    /// Stores `newscore` only when it is greater than the stored best score.
    static void SetBestScore(int newscore);
    static int GetCoin();  // 1000 when absent
    static void SetCoin(int _coin);

    /// Plane `index` is owned; plane 0 is owned until stored otherwise.
    static bool IsBuyedBall(int index);
    static void SetBuyedBall(int index);
    static int GetSelectedBallIndex();
    static void SetSelectedBallIndex(int index);
    /// Background `index` is owned; background 0 is owned until stored otherwise.
    static bool IsBuyBg(int index);
    static void SetBuyedBg(int index);
    static int GetSelectBgIndex();
    static void SetSelectedBgIndex(int index);

    static int GetCurrBall();
    static void SetCurrBall(int index);
    static int GetCurrBg();
    static void SetCurrBg(int index);

    static bool IsRandomBall();
    static void SetIsRandomBall(bool isRandom);
    static bool IsRandomBG();
    static void SetIsRandomBG(bool isRandom);
    static int GetBallCount();  // 1 when absent
    static void SetBallCount(int _count);
    static int GetBgCount();  // 1 when absent
    static void SetBgCount(int _count);
};

}  // namespace Zorvane
