/*
 * Checks that road pieces take the colour of the current theme when they start and again when a
 * theme event arrives. The fixture sets up what they depend on: the shop with its list of colours,
 * the current theme and the global event manager. A piece is painted in its first frame, so the
 * tests make a chunk, run a frame, and then read colours or dispatch an event.
 */
#include <gtest/gtest.h>

#include "common/event_manager.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_canvas.h"
#include "engine/render/sprite_renderer.h"
#include "framework/protected_prefs.h"
#include "progress/zorvane_utils.h"
#include "road/road.h"
#include "shop/shop_manager.h"
#include "tests/road/road_fixture.h"

namespace {

using engine::Color;
using engine::SceneObject;

const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
// Its alpha differs from the other colours, so a piece that took over red, green and blue alone
// would fail the comparison.
const Color kGreen{0.0f, 1.0f, 0.0f, 0.5f};
const Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
const Color kUnpainted{};

class RoadPaintTest : public test::RoadTest {
protected:
    RoadPaintTest() {
        // The event manager is one instance for the whole process, so it is cleared before and
        // after each test to keep their listeners apart.
        events.Destory();
        // The theme number is the index into this list: theme 1 is green, theme 2 blue, and 7 has
        // no entry.
        shop.ThemesColor = {kRed, kGreen, kBlue};
        ShopManager::Instance = &shop;
        Zorvane::Utils::SetCurrTheme(1);
    }
    ~RoadPaintTest() override {
        // The shop belongs to this fixture's world, so the static pointer is cleared before that
        // world goes.
        ShopManager::Instance = nullptr;
        events.Destory();
    }

    /// A chunk with three road pieces: a glowing line, a filled body (sprite) and one without
    /// a renderer.
    SceneObject& MakeChunk() {
        SceneObject& chunk = host.World().Instantiate(test::SizedChunk("Chunk", 10.0f));
        SceneObject& line = host.World().CreateObject("Line", &chunk.GetTransform());
        line.AddComponent<engine::LineRenderer>(std::vector<engine::Vec2>{{-5, 0}, {5, 0}});
        line.AddComponent<Road>();
        SceneObject& fill = host.World().CreateObject("Fill", &chunk.GetTransform());
        fill.AddComponent<engine::SpriteRenderer>(
            engine::SpriteCanvas().FillRect({-5, -3}, {5, 0}, {}).Build());
        fill.AddComponent<Road>();
        // Without a renderer there is nothing to paint; the start and the theme event must still
        // pass over this piece without failing.
        host.World().CreateObject("Bare", &chunk.GetTransform()).AddComponent<Road>();
        return chunk;
    }
    // Needs a direct child of that name with a renderer on it, so it can't be asked about "Bare".
    static Color ColourOf(const SceneObject& chunk, const char* piece) {
        return chunk.GetTransform()
            .FindChild(piece)
            ->Object()
            .GetComponent<engine::Renderer>()
            ->GetColor();
    }

    // Members are set up before the constructor body runs, so the preferences are bound by the
    // time it calls SetCurrTheme.
    framework::ProtectedPrefs::Binding binding =
        framework::ProtectedPrefs::Bind(host->GetPrefs(), host->GetLog());
    EventManager& events = EventManager::Instance();
    ShopManager& shop = host.World().CreateObject("Shop").AddComponent<ShopManager>();
};

TEST_F(RoadPaintTest, PiecesWearTheCurrentThemeFromTheirStart) {
    SceneObject& chunk = MakeChunk();
    EXPECT_EQ(ColourOf(chunk, "Line"), kUnpainted);
    host.Frames(1);
    EXPECT_EQ(ColourOf(chunk, "Line"), kGreen);
    EXPECT_EQ(ColourOf(chunk, "Fill"), kGreen);
}

TEST_F(RoadPaintTest, ANewThemeRepaintsEveryPiecePresentAndLaterPiecesStartInIt) {
    SceneObject& early = MakeChunk();
    host.Frames(1);

    Zorvane::Utils::SetCurrTheme(2);
    // Pieces already present are repainted within this call, with no frame in between. Later ones
    // take the theme set by SetCurrTheme when they start.
    events.DispatchEvent(kThemeEvent, 2);
    EXPECT_EQ(ColourOf(early, "Line"), kBlue);
    EXPECT_EQ(ColourOf(early, "Fill"), kBlue);

    SceneObject& late = MakeChunk();
    host.Frames(1);
    EXPECT_EQ(ColourOf(late, "Line"), kBlue);
    EXPECT_EQ(ColourOf(late, "Fill"), kBlue);
}

TEST_F(RoadPaintTest, DestroyedPiecesStopListening) {
    SceneObject& chunk = MakeChunk();
    host.Frames(1);
    ASSERT_TRUE(events.HasEventListener(kThemeEvent));

    host.World().Destroy(chunk);
    host.Frames(1);
    // False once all three pieces of the chunk have unregistered. The dispatch that follows must
    // find no one to call.
    EXPECT_FALSE(events.HasEventListener(kThemeEvent));
    events.DispatchEvent(kThemeEvent, 0);
}

TEST_F(RoadPaintTest, AThemeWithoutAColourIsReportedAndLeavesThePieceAsItWas) {
    test::LogCapture log(host->GetLog());
    SceneObject& chunk = MakeChunk();
    host.Frames(1);
    Zorvane::Utils::SetCurrTheme(7);
    events.DispatchEvent(kThemeEvent, 7);
    EXPECT_EQ(ColourOf(chunk, "Line"), kGreen);
    EXPECT_TRUE(log.Contains("Road: theme 7 has no colour (3 themes)"));
}

TEST_F(RoadPaintTest, WithoutAShopPiecesKeepTheirColour) {
    ShopManager::Instance = nullptr;
    SceneObject& chunk = MakeChunk();
    host.Frames(1);
    EXPECT_EQ(ColourOf(chunk, "Line"), kUnpainted);
}

}  // namespace
