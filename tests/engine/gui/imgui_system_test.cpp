#include <SDL_image.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>  // ImTextCharFromUtf8

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/gui/imgui_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "tests/support/test_engine.h"

namespace {

using engine::ImGuiSystem;
using engine::InputEvent;
using engine::Vec2;

constexpr const char* kClearLabel = "清空数据";

/// Every code point of the UTF-8 text has a glyph of its own in the font (no fallback).
bool FontCovers(const ImFont& font, const char* text) {
    for (const char* p = text; *p;) {
        unsigned int c = 0;
        const int length = ImTextCharFromUtf8(&c, p, nullptr);
        if (length <= 0 || !font.FindGlyphNoFallback(static_cast<ImWchar>(c))) {
            return false;
        }
        p += length;
    }
    return true;
}

/// Remembers whether the game saw the pointer press.
struct PressWatcher : engine::Behaviour {
    int presses = 0;
    void Update() override { presses += GetEngine().GetInput().GetPointerDown() ? 1 : 0; }
};

struct GuiTest : ::testing::Test {
    test::TestEngine engine;
    ImGuiSystem& gui = engine->AddSystem(std::make_unique<ImGuiSystem>(*engine));

    void Press(Vec2 at, InputEvent::Type type) {
        engine::FrameInput frame;
        frame.events.push_back({type, at});
        engine.Frame(frame);
    }
};

TEST_F(GuiTest, ChineseButtonIsPressedByAClickThroughTheEngineInput) {
    int pressed = 0;
    ImVec2 buttonMin, buttonMax;
    bool chineseFont = false;
    auto window = gui.AddWindow([&] {
        ImGui::SetNextWindowPos(ImVec2(100, 200));
        ImGui::Begin("控制台");
        ImGui::TextUnformatted("日志");
        if (ImGui::Button(kClearLabel)) {
            ++pressed;
        }
        buttonMin = ImGui::GetItemRectMin();
        buttonMax = ImGui::GetItemRectMax();
        chineseFont = FontCovers(*ImGui::GetFont(), kClearLabel) &&
                      ImGui::CalcTextSize(kClearLabel).x >= 4 * ImGui::GetFontSize() * 0.8f;
        ImGui::End();
    });
    auto& watcher = engine.World().CreateObject("game").AddComponent<PressWatcher>();
    engine.Frames(3);  // a new window takes a frame to lay itself out
    EXPECT_TRUE(chineseFont);
    ASSERT_GT(buttonMax.x, buttonMin.x);

    // Pixel centre of the button on the headless 1080 x 1920 display, in reference units.
    const Vec2 centre =
        gui.Box().ToReference((buttonMin.x + buttonMax.x) / 2, (buttonMin.y + buttonMax.y) / 2);
    Press(centre, InputEvent::Type::PointerDown);
    EXPECT_EQ(pressed, 0);  // a button fires on release
    Press(centre, InputEvent::Type::PointerUp);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(watcher.presses, 0);  // the GUI took the press from the game

    // A press elsewhere is the game's and presses nothing.
    Press({50, 50}, InputEvent::Type::PointerDown);
    Press({50, 50}, InputEvent::Type::PointerUp);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(watcher.presses, 1);
}

TEST_F(GuiTest, WindowsRemovedDuringThePassStopAtOnceAndAddedOnesWaitAFrame) {
    std::vector<std::string> ran;
    engine::GuiWindowHandle first, second, late;
    first = gui.AddWindow([&] {
        ran.push_back("first");
        second.Remove();
        first.Remove();  // removing itself while it runs
        late = gui.AddWindow([&] { ran.push_back("late"); });
    });
    second = gui.AddWindow([&] { ran.push_back("second"); });
    engine.Frames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_FALSE(first.Active());
    EXPECT_TRUE(late.Active());
    ran.clear();
    engine.Frames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"late"});
}

TEST_F(GuiTest, HandleGoingOutOfScopeRemovesTheWindow) {
    int runs = 0;
    {
        auto handle = gui.AddWindow([&] { ++runs; });
        engine.Frames(2);
    }
    engine.Frames(2);
    EXPECT_EQ(runs, 2);
}

TEST_F(GuiTest, TheFontAtlasIsBuiltOnlyOnceTheGuiIsUsed) {
    engine.Frames(2);
    ImGui::SetCurrentContext(gui.Context());
    EXPECT_FALSE(ImGui::GetIO().Fonts->IsBuilt()) << "a game that shows no GUI pays nothing";
    auto window = gui.AddWindow([] {});
    EXPECT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
    engine.Frames(1);
    EXPECT_TRUE(gui.InUse());
}

TEST_F(GuiTest, BehavioursMayDrawInOnGui) {
    struct Overlay : engine::Behaviour {
        bool visible = false;
        void OnGUI() override {
            ImGui::SetNextWindowPos(ImVec2(10, 10));
            visible = ImGui::Begin("overlay");
            ImGui::TextUnformatted("fps: 60");
            ImGui::End();
        }
    };
    auto& overlay = engine.World().CreateObject("overlay").AddComponent<Overlay>();
    gui.Use();
    engine.Frames(2);
    EXPECT_TRUE(overlay.visible);
}

TEST_F(GuiTest, UnbalancedWindowIsClosedWithAnErrorLine) {
    test::LogCapture log(engine->GetLog());
    auto open = gui.AddWindow([] { ImGui::Begin("left open"); });
    auto throws = gui.AddWindow([] {
        ImGui::Begin("thrower");
        throw std::runtime_error("no data");
    });
    engine.Frames(2);
    EXPECT_TRUE(log.Contains("missing End() for 'left open'"));
    EXPECT_TRUE(log.Contains("a window failed: no data"));
}

TEST(GuiHandleTest, HandleMayOutliveTheSystem) {
    engine::GuiWindowHandle handle;
    {
        test::TestEngine engine;
        auto& gui = engine->AddSystem(std::make_unique<ImGuiSystem>(*engine));
        handle = gui.AddWindow([] {});
        EXPECT_TRUE(handle.Active());
    }
    EXPECT_FALSE(handle.Active());
    handle.Remove();
}

TEST(GuiDrawingTest, OffscreenFrameShowsTheButtonAndItsChineseLabel) {
    test::TempDir dir;
    test::TestEngine engine;
    auto& render = engine->AddSystem(engine::RenderSystem::Offscreen(*engine, 540, 960));
    auto& gui = engine->AddSystem(std::make_unique<ImGuiSystem>(*engine));
    ImVec2 buttonMin, buttonMax;
    auto window = gui.AddWindow([&] {
        ImGui::SetNextWindowPos(ImVec2(20, 20));
        ImGui::Begin("console");
        ImGui::Button(kClearLabel);
        buttonMin = ImGui::GetItemRectMin();
        buttonMax = ImGui::GetItemRectMax();
        ImGui::End();
    });
    const auto file = dir.Path() / "gui.png";
    render.RequestScreenshot(file, 3);
    engine.Frames(4);
    EXPECT_EQ(gui.Box().windowWidth, 540);  // the GUI follows the render target

    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    auto pixel = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(shot->pixels) + std::ptrdiff_t{y} * shot->pitch +
                        std::ptrdiff_t{x} * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The button face covers the scene behind it; its label adds light text pixels to it.
    const auto face = pixel(static_cast<int>(buttonMin.x) + 2, static_cast<int>(buttonMin.y) + 2);
    EXPECT_NE(face, pixel(400, 800));
    int light = 0;
    for (int y = static_cast<int>(buttonMin.y); y < static_cast<int>(buttonMax.y); ++y) {
        for (int x = static_cast<int>(buttonMin.x); x < static_cast<int>(buttonMax.x); ++x) {
            const auto c = pixel(x, y);
            light += (c[0] > 180 && c[1] > 180 && c[2] > 180) ? 1 : 0;
        }
    }
    EXPECT_GT(light, 40);
    SDL_FreeSurface(shot);
}

}  // namespace
