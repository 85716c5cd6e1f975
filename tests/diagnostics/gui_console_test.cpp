// The console is made once per process, over the real game: the suite shares one game and one
// console, and each test starts from the console's default switches with an empty list.

#include "diagnostics/gui_console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "diagnostics/fps_counter.h"
#include "diagnostics/memory_detector.h"
#include "engine/gui/imgui_system.h"
#include "engine/prefs/preference_store.h"
#include "game/game_controller.h"
#include "tests/flows/game_flow.h"
#include "tests/support/test_engine.h"

namespace Utility {
namespace {

using engine::InputEvent;
using engine::LogKind;
using ::testing::ElementsAre;

constexpr engine::Color kWhite{1, 1, 1, 1};
// The expected colour of errors and exceptions; informational lines and asserts are white.
constexpr engine::Color kRed{1, 0, 0, 1};

// Collapsing compares an entry's message with the one directly before it. Of the nine entries six
// remain: the three leading "same" become one, the "same" after "other" stays, and the two
// "failed" become one that keeps the first trace.
TEST(GUIConsoleLinesTest, CollapseHidesALineEqualToTheOneJustBeforeIt) {
    const std::vector<ConsoleMessage> entries = {
        {"same", "", LogKind::Info},
        {"same", "", LogKind::Warning},
        {"same", "", LogKind::Info},
        {"other", "", LogKind::Info},
        {"same", "", LogKind::Info},
        {"failed", "at a()", LogKind::Exception},
        {"failed", "at b()", LogKind::Exception},
        {"checked", "at c()", LogKind::Assert},
        {"broken", "at d()", LogKind::Error},
    };
    // The yellow is checked by range and then reused as the expected value, so a slightly
    // different shade does not break the list below.
    const engine::Color yellow = GUIConsole::ColourOf(LogKind::Warning);
    EXPECT_GT(yellow.r, 0.9f);
    EXPECT_GT(yellow.g, 0.9f);
    EXPECT_LT(yellow.b, 0.1f);
    using Line = GUIConsole::ShownLine;
    // Without collapsing, nine entries give nine lines. The trace is joined on with " || " for
    // exceptions only; the assert and the error also have one, but show just their message.
    EXPECT_THAT(
        GUIConsole::ShownLines(entries, false),
        ElementsAre(Line{"same", kWhite}, Line{"same", yellow}, Line{"same", kWhite},
                    Line{"other", kWhite}, Line{"same", kWhite}, Line{"failed || at a()", kRed},
                    Line{"failed || at b()", kRed}, Line{"checked", kWhite}, Line{"broken", kRed}));
    // Equal messages are equal lines whatever their kind or trace.
    EXPECT_THAT(
        GUIConsole::ShownLines(entries, true),
        ElementsAre(Line{"same", kWhite}, Line{"other", kWhite}, Line{"same", kWhite},
                    Line{"failed || at a()", kRed}, Line{"checked", kWhite}, Line{"broken", kRed}));
    EXPECT_THAT(GUIConsole::ShownLines({}, true), ::testing::IsEmpty());
}

TEST(GUIConsoleLinesTest, TheWindowTakesTheRightHalfOfTheScreen) {
    // The left edge is half the width plus 20, the width is half less 40, and the height is half
    // less 300: 540 + 20 = 560, 540 - 40 = 500, 960 - 300 = 660.
    EXPECT_EQ(GUIConsole::InitialWindowRect(1080, 1920), (ScreenRect{560, 20, 500, 660}));
    EXPECT_EQ(GUIConsole::InitialWindowRect(540, 960), (ScreenRect{290, 20, 230, 180}));
    // Halving is done in whole numbers: 601 / 2 is 300, so the height is 0 and not 0.5. On a still
    // lower screen it turns negative and is passed on unclamped.
    EXPECT_EQ(GUIConsole::InitialWindowRect(1080, 601).height, 0.0f);
    EXPECT_EQ(GUIConsole::InitialWindowRect(1080, 599).height, -1.0f);
}

TEST(GUIConsoleLinesTest, MemoryRowsAreMillionsOfBytes) {
    // The divisor is 1,000,000 and not 1024 squared, and a whole result is shown without decimals.
    // The first argument picks the row's caption.
    EXPECT_EQ(QMemoryDetector::Label(0, 12'345'678), "Alloc Memory : 12.345678M");
    EXPECT_EQ(QMemoryDetector::Label(2, 0), "Unused Reserved: 0M");
    EXPECT_EQ(QMemoryDetector::Label(4, 3'000'000), "Peak Resident : 3M");
    // The allocator rows are glibc's (a sanitizer's allocator leaves them at 0).
    const std::array<std::uint64_t, 5> figures = QMemoryDetector::ReadFigures();
    // Not a strict comparison, because both figures may be 0 under another allocator.
    EXPECT_GE(figures[1], figures[0]);  // reserved holds the allocated
    EXPECT_EQ(figures[2], figures[1] - figures[0]);
    EXPECT_GT(figures[3], 0u);          // resident
    EXPECT_GE(figures[4], figures[3]);  // peak
}

// Test objects come and go with each test, so the game, the console and the values noted at the
// start are static and shared by the suite. Changes made by one test are seen by the next unless
// SetUp undoes them.
class GUIConsoleInGameTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        test::GameFlow::Options options;
        options.dataDir = dir_->Path();
        flow_ = new test::GameFlow(options);
        if (GameController::Instance == nullptr) {  // the start screen comes first
            flow_->Tap("ButtonPlay");
            flow_->RunUntil([] { return GameController::Instance != nullptr; }, 600);
        }
        console_ = &GUIConsole::GetInstance();
        // Noted before a test can drag the window, since its position is not reset between tests.
        rectAtStart_ = console_->WindowRect();
        flow_->Engine().GetTime().SetTimeScale(1.0f);
        // Ten frames are a sixth of a second at 60 frames a second, short enough that the label
        // still shows no measured rate.
        flow_->Frames(10);
        fpsLabelAtStart_ = console_->Fps().Label();
    }
    static void TearDownTestSuite() {
        delete flow_;  // the game's quit: the console stops listening
        // The game's data folder is removed only after the game that was started on it.
        delete dir_;
    }

protected:
    void SetUp() override {
        // Lets go of a press that a failed test may have left down. Clear comes after this frame,
        // so lines that the frame adds to the list are removed too.
        Frame({{InputEvent::Type::PointerUp, std::nullopt}});
        console_->SetShowGUI(true);
        console_->SetCollapse(false);
        console_->SetScrollToBottom(true);
        console_->Clear();
        // The frame-rate test ends with time standing still, which would otherwise carry over to
        // the tests after it.
        Engine().GetTime().SetTimeScale(1.0f);
    }

    static engine::Engine& Engine() { return flow_->Engine(); }
    // Runs exactly one engine frame with the given input events, or with none.
    static void Frame(std::vector<InputEvent> events = {}) {
        engine::FrameInput input;
        input.events = std::move(events);
        Engine().RunFrame(input);
    }
    /// A display pixel of the headless GUI in the reference units of the input.
    static engine::Vec2 Pixel(float x, float y) {
        return Engine().GetSystem<engine::ImGuiSystem>()->Box().ToReference(x, y);
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const ConsoleMessage& entry : console_->Entries()) {
            messages.push_back(entry.message);
        }
        return messages;
    }

    static inline test::TempDir* dir_ = nullptr;
    static inline test::GameFlow* flow_ = nullptr;
    static inline GUIConsole* console_ = nullptr;
    static inline ScreenRect rectAtStart_;
    static inline std::string fpsLabelAtStart_;
};

TEST_F(GUIConsoleInGameTest, ListsMainThreadLinesAtOnceAndOthersAtTheNextFrame) {
    EXPECT_EQ(rectAtStart_, GUIConsole::InitialWindowRect(1080, 1920));
    engine::Log& log = Engine().GetLog();
    log.Warning("console: first");
    // The thread is joined at once, so its line is written before "second". It is still missing
    // from the list at that point, which shows that lines from other threads wait for a frame.
    std::thread([&log] { log.Write(LogKind::Exception, "console: worker", "at work()"); }).join();
    log.Info("console: second");
    EXPECT_THAT(Messages(), ElementsAre("console: first", "console: second"));
    Frame();
    // At least three, not exactly three, as the frame itself may log something. The worker's line
    // is expected right behind the two already listed.
    ASSERT_GE(console_->Entries().size(), 3u);
    const ConsoleMessage& worker = console_->Entries()[2];
    EXPECT_EQ(worker.message, "console: worker");
    EXPECT_EQ(worker.stackTrace, "at work()");
    EXPECT_EQ(worker.type, LogKind::Exception);

    console_->Clear();
    EXPECT_TRUE(console_->Entries().empty());
    log.Info("console: after clear");
    EXPECT_THAT(Messages(), ElementsAre("console: after clear"));
}

TEST_F(GUIConsoleInGameTest, ThreeFingersInvertTheSwitchInEveryFrameTheyAreDown) {
    // The finger count stays in force until another touch event changes it. This frame and the
    // four empty ones below invert the switch five times, and an odd number turns shown into
    // hidden.
    Frame({{InputEvent::Type::Touches, std::nullopt, 3}});
    for (int i = 0; i < 4; ++i) {
        Frame();
    }
    EXPECT_FALSE(console_->ShowGUI());  // five inversions
    Frame({{InputEvent::Type::Touches, std::nullopt, 0}});
    // With the fingers lifted, a further frame must not invert it again.
    Frame();
    EXPECT_FALSE(console_->ShowGUI());

    // Hidden, it keeps capturing.
    Engine().GetLog().Info("console: while hidden");
    EXPECT_THAT(Messages(), ::testing::Contains("console: while hidden"));

    // A key works differently from the fingers: it inverts once when pressed. The next frame, with
    // the key still down, leaves the switch alone, and so does the release.
    Frame({{InputEvent::Type::KeyDown, std::nullopt, 0, engine::Key::Backquote}});
    Frame();
    EXPECT_TRUE(console_->ShowGUI());
    Frame({{InputEvent::Type::KeyUp, std::nullopt, 0, engine::Key::Backquote}});
    EXPECT_TRUE(console_->ShowGUI());
}

TEST_F(GUIConsoleInGameTest, FrameRateIsCountedInScaledTime) {
    EXPECT_EQ(fpsLabelAtStart_, "fps:0");  // a sixth of a second after creation
    // Each run is long enough for one whole measurement after the change.
    auto measured = [](float timeScale) {
        Engine().GetTime().SetTimeScale(timeScale);
        // At 60 frames a second, 64 frames are a little more than one second.
        for (int i = 0; i < 64; ++i) {
            Frame();
        }
        return console_->Fps().Fps();
    };
    EXPECT_THAT(measured(1.0f), ::testing::AnyOf(59, 60));
    // At double speed the same frames span twice the scaled time, so the rate reads as half: 30
    // and not 60.
    EXPECT_THAT(measured(2.0f), ::testing::AnyOf(29, 30));
    const std::int32_t before = console_->Fps().Fps();
    // Scaled time stands still at 0, so no measurement completes and the last figure remains.
    EXPECT_EQ(measured(0.0f), before);
    EXPECT_EQ(console_->Fps().Label(), "fps:" + std::to_string(before));
}

TEST_F(GUIConsoleInGameTest, TheTopStripDragsTheWindow) {
    const ScreenRect before = console_->WindowRect();
    // The window's rectangle is in display pixels but input events are in reference units, so each
    // point is converted first. This one lies 10 below the top edge, inside the strip that drags.
    const engine::Vec2 grip = Pixel(before.x + 150, before.y + 10);
    const engine::Vec2 moved = Pixel(before.x + 50, before.y + 60);
    Frame({{InputEvent::Type::PointerDown, grip}});
    Frame({{InputEvent::Type::PointerMove, moved}});
    Frame({{InputEvent::Type::PointerUp, std::nullopt}});
    // The pointer was released before this move, so the window must not follow it. Only the
    // earlier step counts: from (150, 10) to (50, 60) is 100 left and 50 down.
    Frame({{InputEvent::Type::PointerMove, Pixel(10, 1000)}});
    const ScreenRect after = console_->WindowRect();
    EXPECT_FLOAT_EQ(after.x, before.x - 100);
    EXPECT_FLOAT_EQ(after.y, before.y + 50);
    EXPECT_EQ(after.width, before.width);

    // A press in the list does not drag.
    const engine::Vec2 inside = Pixel(after.x + 150, after.y + 200);
    Frame({{InputEvent::Type::PointerDown, inside}});
    Frame({{InputEvent::Type::PointerMove, Pixel(after.x + 50, after.y + 300)}});
    Frame({{InputEvent::Type::PointerUp, std::nullopt}});
    EXPECT_EQ(console_->WindowRect(), after);
}

// Last: it asks first, then empties the store and asks the game to quit.
TEST_F(GUIConsoleInGameTest, ClearDataButtonAsksThenErasesEveryPreferenceAndQuits) {
    engine::PreferenceStore& prefs = Engine().GetPrefs();
    // Something has to be stored first, or the check for an empty store at the end would prove
    // nothing.
    prefs.SetInt("GEMS", 5);
    prefs.SetString("curr_item", "protected text");
    ASSERT_FALSE(prefs.Entries().empty());
    // Press and release go in separate frames because the button acts on release. An idle frame
    // follows before the result is looked at.
    auto click = [&](engine::Vec2 at) {
        Frame({{InputEvent::Type::PointerDown, at}});
        Frame({{InputEvent::Type::PointerUp, std::nullopt}});
        Frame({});
    };
    const engine::Vec2 button = Pixel(10 + 40, 200 + 25);
    const ScreenRect& question = GUIConsole::kClearDataConfirmation;
    // Both answers sit at three quarters of the question's height, confirm at a quarter of its
    // width and cancel at three quarters. These points must follow if the question's layout
    // changes.
    const float answerY = question.y + question.height * 0.75f;
    const engine::Vec2 confirm = Pixel(question.x + question.width * 0.25f, answerY);
    const engine::Vec2 cancel = Pixel(question.x + question.width * 0.75f, answerY);

    Frame({{InputEvent::Type::PointerDown, button}});
    EXPECT_FALSE(Engine().GetApplication().QuitRequested()) << "a button fires on release";
    Frame({{InputEvent::Type::PointerUp, std::nullopt}});
    Frame({});
    EXPECT_FALSE(prefs.Entries().empty()) << "the button only asks";
    EXPECT_FALSE(Engine().GetApplication().QuitRequested());
    click(cancel);
    // Clicks where confirm was shown. As cancel has closed the question, the click must have no
    // effect.
    click(confirm);
    EXPECT_FALSE(prefs.Entries().empty()) << "cancelled: the question is gone";
    EXPECT_FALSE(Engine().GetApplication().QuitRequested());

    click(button);
    click(confirm);
    EXPECT_THAT(prefs.Entries(), ::testing::IsEmpty());
    EXPECT_TRUE(Engine().GetApplication().QuitRequested());
}

}  // namespace
}  // namespace Utility
