// One refresh of the shop (the status of every bike and theme item view, as each purchase and
// each item reaching the carousel's centre asks for) in the real game scene: with the protected
// store's cipher cache, and with every protected read deriving its key again as it would without
// the cache.

#include <benchmark/benchmark.h>

#include <string>

#include "framework/key_cipher.h"
#include "framework/protected_prefs.h"
#include "game/game_controller.h"
#include "shop/shop_manager.h"
#include "tests/flows/game_flow.h"
#include "tests/support/test_engine.h"

namespace {

/// The game on its menu, with a few items owned so that both branches of a status are taken.
class ShopScene {
public:
    ShopScene() : game_({dir_.Path()}) {
        if (!GameController::Instance) {  // the start screen comes first
            game_.Tap("ButtonPlay");
            game_.Frames(2);
        }
        framework::ProtectedPrefs::SetBool("buy_item3", true);
        framework::ProtectedPrefs::SetBool("buy_theme5", true);
    }
    ShopManager& Shop() { return *ShopManager::Instance; }

private:
    test::TempDir dir_;
    test::GameFlow game_;
};

void Refresh(benchmark::State& state, ShopManager& shop) {
    for (auto _ : state) {
        shop.UpdateBikeState();
        shop.UpdateThemeState();
    }
    state.counters["items"] =
        static_cast<double>(shop.BikesSprite.size() + shop.ThemesColor.size());
}

void BM_ShopRefresh_CipherCache(benchmark::State& state) {
    ShopScene scene;
    Refresh(state, scene.Shop());
}

void BM_ShopRefresh_NoCipherCache(benchmark::State& state) {
    ShopScene scene;
    const std::string cached = framework::KeyCipher::ForKey("buy_item3").Encrypt("1");
    const framework::KeyCipher::CacheBypass bypass;
    // The same bytes either way, or the comparison would mean nothing.
    if (framework::KeyCipher::ForKey("buy_item3").Encrypt("1") != cached) {
        state.SkipWithError("a cipher derived again differs");
        return;
    }
    Refresh(state, scene.Shop());
}

BENCHMARK(BM_ShopRefresh_CipherCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopRefresh_NoCipherCache)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
