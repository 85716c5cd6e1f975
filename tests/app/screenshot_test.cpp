// Screenshots of a few fixed frames of a scripted run (start screen, menu, shop, race), drawn by
// the real binary headless and compared with reference pictures kept in tests/app/screenshots/
// at half size (270 x 480), so that a change to drawing that alters a picture is seen. Filtering
// may move a few values a little; a picture that differs beyond that fails, and the picture drawn
// is written beside the test program for a look. After a change that alters a picture on
// purpose, write the references again:
//   MOTOFLIP_UPDATE_SCREENSHOTS=1 build/tests/app/screenshot_test

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/run_game.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReferences = MOTOFLIP_SCREENSHOTS;

struct Shot {
    const char* name;
    int frame;
};
constexpr Shot kShots[] = {{"start", 20}, {"menu", 190}, {"shop", 330}, {"race", 700}};
constexpr int kFrames = 720;

// A pixel differs when a channel moves by more than this; a picture may have this share of such
// pixels (antialiased edges, rounding in filtering) and this mean difference over every channel.
constexpr int kPixelTolerance = 24;
constexpr double kDifferingShare = 0.005;
constexpr double kMeanTolerance = 1.0;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr LoadRgba(const fs::path& file) {
    SurfacePtr loaded(IMG_Load(file.string().c_str()), SDL_FreeSurface);
    if (!loaded) {
        return {nullptr, SDL_FreeSurface};
    }
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0),
                      SDL_FreeSurface);
}

/// Each 2 x 2 block averaged into one pixel.
SurfacePtr HalfSize(const SDL_Surface& full) {
    SurfacePtr half(
        SDL_CreateRGBSurfaceWithFormat(0, full.w / 2, full.h / 2, 32, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    for (int y = 0; y < half->h; ++y) {
        for (int x = 0; x < half->w; ++x) {
            auto* out = static_cast<Uint8*>(half->pixels) + std::ptrdiff_t{y} * half->pitch +
                        std::ptrdiff_t{x} * 4;
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        sum += static_cast<const Uint8*>(
                            full.pixels)[(2 * y + dy) * full.pitch + (2 * x + dx) * 4 + c];
                    }
                }
                out[c] = static_cast<Uint8>((sum + 2) / 4);
            }
        }
    }
    return half;
}

struct Difference {
    double differingShare = 0.0;
    double mean = 0.0;
};

Difference Compare(const SDL_Surface& a, const SDL_Surface& b) {
    long differing = 0;
    double total = 0.0;
    for (int y = 0; y < a.h; ++y) {
        const auto* rowA = static_cast<const Uint8*>(a.pixels) + std::ptrdiff_t{y} * a.pitch;
        const auto* rowB = static_cast<const Uint8*>(b.pixels) + std::ptrdiff_t{y} * b.pitch;
        for (int x = 0; x < a.w * 4; x += 4) {
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(rowA[x + c] - rowB[x + c]);
                worst = std::max(worst, d);
                total += d;
            }
            differing += worst > kPixelTolerance ? 1 : 0;
        }
    }
    const double pixels = static_cast<double>(a.w) * a.h;
    return {differing / pixels, total / (pixels * 4)};
}

TEST(ScreenshotTest, FixedFramesLookAsTheReferencesDo) {
    test::TempDir dir;
    const fs::path data = dir.Path() / "data";
    ASSERT_EQ(test::RunGame("prefs set FIRSTLAUNCH int 1 --data-dir " + data.string()).status, 0);
    std::string args = "--headless --frames " + std::to_string(kFrames) + " --data-dir " +
                       data.string() + " --settings " + test::EmptySettings(dir.Path()) +
                       " --script " + (kReferences / "walk.script").string();
    for (const Shot& shot : kShots) {
        args += " --screenshot " + (dir.Path() / shot.name).string() + ".png@" +
                std::to_string(shot.frame);
    }
    const test::RunResult run = test::RunGame(args);
    ASSERT_EQ(run.status, 0) << run.out;

    const bool update = std::getenv("MOTOFLIP_UPDATE_SCREENSHOTS") != nullptr;
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        const std::string file = std::string(shot.name) + ".png";
        SurfacePtr full = LoadRgba(dir.Path() / file);
        ASSERT_TRUE(full) << "no screenshot: " << run.out;
        SurfacePtr drawn = HalfSize(*full);
        if (update) {
            ASSERT_EQ(IMG_SavePNG(drawn.get(), (kReferences / file).string().c_str()), 0);
            continue;
        }
        SurfacePtr reference = LoadRgba(kReferences / file);
        ASSERT_TRUE(reference) << "no reference picture " << (kReferences / file)
                               << "; write them with MOTOFLIP_UPDATE_SCREENSHOTS=1";
        ASSERT_EQ(drawn->w, reference->w);
        ASSERT_EQ(drawn->h, reference->h);
        const Difference d = Compare(*drawn, *reference);
        if (d.differingShare > kDifferingShare || d.mean > kMeanTolerance) {
            const fs::path actual = fs::current_path() / ("screenshot-" + file);
            IMG_SavePNG(drawn.get(), actual.string().c_str());
            ADD_FAILURE() << "the picture differs from " << (kReferences / file) << ": "
                          << d.differingShare * 100 << " % of pixels, mean difference " << d.mean
                          << "; drawn now: " << actual;
        }
    }
}

}  // namespace
