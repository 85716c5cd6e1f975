// Kills the real game inside a purchase, between its writes, through the preference store's
// fault hook, and checks that the store holds the whole purchase or none of it: the gems are
// never taken without the item, on the carousels and on both shop pages.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/preference_store.h"
#include "framework/protected_prefs.h"
#include "tests/support/run_game.h"
#include "tests/support/test_engine.h"

namespace {

using framework::ProtectedPrefs;

struct Purchase {
    const char* what;
    /// Taps after the shop is open.
    const char* taps;
    /// The item the purchase grants: a protected record and the pages' plain stem.
    const char* ownedKey;
    const char* purchasedStem;
};

/// What the store holds of the purchase: the balance and the item in each record.
struct Held {
    int gems = 0;
    int carouselRecords = 0;
    int pageRecords = 0;
    int unlocked = 0;
};

/// The store as a first start leaves it, with bike 0 and theme 0 not owned (as a stored false
/// says), so that the carousels' centred items are for sale without dragging.
void Prepare(const std::filesystem::path& dir) {
    engine::Log log;
    log.SetEchoToStderr(false);
    auto store = engine::PreferenceStore::Open(dir, log);
    ProtectedPrefs::Binding binding = ProtectedPrefs::Bind(*store, log);
    store->SetInt("FIRSTLAUNCH", 1);
    ProtectedPrefs::SetBool("buy_item0", false);
    ProtectedPrefs::SetBool("buy_theme0", false);
}

Held Read(const std::filesystem::path& dir, const Purchase& p) {
    engine::Log log;
    log.SetEchoToStderr(false);
    auto store = engine::PreferenceStore::Open(dir, log);
    ProtectedPrefs::Binding binding = ProtectedPrefs::Bind(*store, log);
    Held held;
    held.gems = store->GetInt("GEMS", 1000);
    const bool bike = std::string(p.purchasedStem) == "BIKEPURCHASED";
    held.unlocked = store->GetInt(bike ? "UNLOCKEDBIKES" : "UNLOCKEDTHEMES", 1);
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        held.carouselRecords += ProtectedPrefs::GetBool(p.ownedKey + n, i == 0) ? 1 : 0;
        held.pageRecords += store->GetInt(p.purchasedStem + n) == 1 ? 1 : 0;
    }
    return held;
}

bool KilledBySigkill(int status) {
    // popen's shell may run the game as its child and exit with 128 + the signal.
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
           (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
}

TEST(PurchaseKillTest, AKillBetweenAPurchasesWritesLeavesAllOfItOrNone) {
    const Purchase purchases[] = {
        {"carousel bike", "70 tap BuyBikeBtn\n", "buy_item", "BIKEPURCHASED"},
        {"carousel theme", "70 tap BuyThemeBtn\n", "buy_theme", "THEMEPURCHASED"},
        {"bike page", "70 tap ButtonBikePage\n80 tap BuyRandomBike\n", "buy_item", "BIKEPURCHASED"},
        {"theme page", "70 tap ButtonThemePage\n80 tap BuyRandomTheme\n", "buy_theme",
         "THEMEPURCHASED"},
    };
    for (const Purchase& p : purchases) {
        // The first write is the charge, the next ones the grant and the statistics; 0 runs the
        // purchase to its end.
        for (int killAfter : {1, 2, 3, 0}) {
            test::TempDir dir;
            Prepare(dir.Path());
            std::ofstream(dir.Path() / "buy.txt") << "30 tap ButtonPlay\n60 tap ButtonShop\n"
                                                  << p.taps << "120 quit\n";
            const test::RunResult run = test::RunGame(
                "--headless --data-dir " + dir.Path().string() + " --settings " +
                    test::EmptySettings(dir.Path()) + " --script " +
                    (dir.Path() / "buy.txt").string(),
                killAfter ? "MOTOFLIP_PREFS_KILL_AFTER_WRITE=" + std::to_string(killAfter) : "");
            const std::string what =
                std::string(p.what) + ", killed after write " + std::to_string(killAfter);
            const Held held = Read(dir.Path(), p);
            if (killAfter) {
                ASSERT_TRUE(KilledBySigkill(run.status)) << what << ": " << run.out;
                EXPECT_EQ(held.gems, 1000) << what;
                EXPECT_EQ(held.carouselRecords, 0) << what;
                EXPECT_EQ(held.pageRecords, 0) << what;
                EXPECT_EQ(held.unlocked, 1) << what;
            } else {
                ASSERT_EQ(run.status, 0) << what << ": " << run.out;
                EXPECT_EQ(held.gems, 750) << what;
                EXPECT_EQ(held.carouselRecords, 1) << what;
                EXPECT_EQ(held.pageRecords, 1) << what;
                EXPECT_EQ(held.unlocked, 2) << what;
            }
        }
    }
}

}  // namespace
