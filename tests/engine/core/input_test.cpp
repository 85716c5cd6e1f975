/*
 * Covers the path from input to the questions a game asks about it. Script text is parsed into a
 * script, a player turns that into the input of a given frame, and the input state answers what is
 * pressed, held or released; a recorder goes the other way, from frame events back to a script.
 * The tests feed frames in rising order, because held and released states follow from what earlier
 * frames left behind. The last test maps window pixels to canvas coordinates and back.
 */
#include <gtest/gtest.h>

#include "engine/input/input_script.h"
#include "engine/platform/letterbox.h"
#include "tests/support/test_engine.h"

namespace {

using engine::InputScript;
using engine::ScriptError;

TEST(InputScriptTest, RejectsMalformedLinesNamingTheLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"x down", "expected a frame number"},
        {"-1 down", "expected a frame number"},
        // A frame this late once overflowed the run's frame count: the run played no frame.
        {"9223372036854775807 down", "expected a frame number from 0 to 2147483647"},
        {"2147483648 tap ButtonPlay", "expected a frame number from 0 to 2147483647"},
        {"3", "missing action"},
        {"3 jump", "unknown action \"jump\""},
        {"3 down-at 10", "usage: <frame> down-at X Y"},
        {"3 move a b", "X and Y must be numbers"},
        {"3 key meta", "unknown key \"meta\""},
        {"3 key-up", "usage: <frame> key-up NAME"},
        {"3 pad x", "unknown pad button \"x\""},
        {"3 pad-down a b", "usage: <frame> pad-down BUTTON"},
        {"3 touches -2", "touch count"},
        {"3 dt 99", "frame time"},
        {"3 tap", "usage: <frame> tap NAME"},
        {"3 down now", "usage: <frame> down"},
    };
    // The bad line comes third, after a valid action and a comment, so the expected run.txt:3 also
    // proves that comment lines count in the numbering.
    for (const Case& c : cases) {
        try {
            InputScript::Parse(std::string("0 down\n# comment\n") + c.line, "run.txt");
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("run.txt:3: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // 2147483647 is the largest signed 32-bit value and still a valid frame; the table above
    // refuses the number after it.
    EXPECT_EQ(InputScript::Parse("2147483647 quit", "run.txt").LastFrame(), 2147483647);
}

TEST(InputScriptTest, SerializeRoundTrips) {
    // The text is already in the form Serialize writes, so plain string equality is enough. The
    // long dt must keep its digits, 200 must not gain a decimal point, and the three key and three
    // pad actions of frame 6 must keep their order.
    const std::string text =
        "0 seed 99\n0 dt 0.016666666666666666\n2 down-at 100.5 200\n3 move 101 205\n"
        "4 up\n5 tap ButtonPlay\n6 key escape\n6 key-down shift-tab\n6 key-up up\n"
        "6 pad start\n6 pad-down right-trigger\n6 pad-up a\n7 touches 3\n8 pause\n9 resume\n"
        "10 quit\n";
    InputScript script = InputScript::Parse(text, "t");
    EXPECT_EQ(script.Serialize(), text);
    EXPECT_EQ(script.Seed(), 99u);
    EXPECT_EQ(script.LastFrame(), 10);
    EXPECT_TRUE(script.HasQuit());
}

TEST(InputScriptTest, PlayerPressesAndReleasesTapsAndKeys) {
    engine::ScriptPlayer player(InputScript::Parse("1 tap Play\n1 key escape\n3 down\n", "t"));
    test::TestEngine engine;
    // A script names its tap target; the locator turns that name into a position, and nullopt says
    // there is no such target.
    engine->SetTapLocator([](std::string_view name) -> std::optional<engine::Vec2> {
        if (name == "Play") {
            return engine::Vec2{540, 300};
        }
        return std::nullopt;
    });
    auto& input = engine->GetInput();
    engine.Frame(player.Next(0, 1 / 60.0));
    EXPECT_FALSE(input.GetPointerDown());
    engine.Frame(player.Next(1, 1 / 60.0));
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.GetKeyDown(engine::Key::Escape));
    EXPECT_EQ(input.PointerPosition(), (engine::Vec2{540, 300}));
    // The script has no action for frame 2. The player adds the releases itself, so a tap or a key
    // action lasts from one frame to the next.
    engine.Frame(player.Next(2, 1 / 60.0));
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_FALSE(input.GetPointer());
    EXPECT_TRUE(input.GetKeyUp(engine::Key::Escape));
    engine.Frame(player.Next(3, 1 / 60.0));
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_EQ(input.PointerPosition(), (engine::Vec2{540, 300})) << "down presses where it is";
}

TEST(InputScriptTest, ARecordingReplaysKeyAndPadHoldsAsHeld) {
    using T = engine::InputEvent::Type;
    engine::InputRecorder recorder(5);
    auto frame = [](std::vector<engine::InputEvent> events) {
        engine::FrameInput input;
        input.events = std::move(events);
        return input;
    };
    // Space is released in frame 2, while Start gets no release in any recorded frame.
    recorder.Record(0, frame({{T::KeyDown, {}, 0, engine::Key::Space},
                              {T::PadDown, {}, 0, engine::Key::Escape, engine::PadButton::Start}}));
    recorder.Record(1, frame({}));
    recorder.Record(2, frame({{T::KeyUp, {}, 0, engine::Key::Space}}));
    // The recording passes through text and the parser, so whatever the written form loses shows
    // up here. If the hold of Space were written as a plain key action, the player would release
    // it in frame 1 and held[1] would be false.
    engine::ScriptPlayer player(InputScript::Parse(recorder.Script().Serialize(), "rec"));
    engine::Input input;
    std::vector<bool> held;
    // Frame 3 lies past the last recorded event; the player must still answer for it, and Space
    // stays up.
    for (int f = 0; f < 4; ++f) {
        input.BeginFrame(player.Next(f, 1 / 60.0).events);
        held.push_back(input.GetKey(engine::Key::Space));
    }
    EXPECT_EQ(held, (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(input.GetPad(engine::PadButton::Start))
        << "a pad button held to the end stays held";
}

TEST(InputTest, FingerKeysAndPadButtonsPressLikeThePointerUnlessClaimed) {
    using T = engine::InputEvent::Type;
    using engine::Key;
    using engine::PadButton;
    auto key = [](T type, Key k) { return engine::InputEvent{type, {}, 0, k}; };
    // The event is filled by position, so the key field needs a value before the button can be
    // given; Escape is only that filler.
    auto pad = [](T type, PadButton b) { return engine::InputEvent{type, {}, 0, Key::Escape, b}; };
    struct Case {
        const char* name;
        engine::InputEvent down;
        engine::InputEvent up;
        // Whether this key or button should count as a press in the way the pointer does.
        bool presses;
    };
    const Case cases[] = {
        {"space", key(T::KeyDown, Key::Space), key(T::KeyUp, Key::Space), true},
        {"up", key(T::KeyDown, Key::Up), key(T::KeyUp, Key::Up), true},
        {"pad a", pad(T::PadDown, PadButton::A), pad(T::PadUp, PadButton::A), true},
        {"trigger", pad(T::PadDown, PadButton::RightTrigger),
         pad(T::PadUp, PadButton::RightTrigger), true},
        {"enter", key(T::KeyDown, Key::Enter), key(T::KeyUp, Key::Enter), false},
        {"pad b", pad(T::PadDown, PadButton::B), pad(T::PadUp, PadButton::B), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Input for each case, so that no hold carries over from the case before.
        engine::Input input;
        input.BeginFrame({c.down});
        EXPECT_EQ(input.GetPressDown(), c.presses);
        input.BeginFrame({});
        EXPECT_EQ(input.GetPress(), c.presses);
        // The pointer's own press overlaps: letting go of one keeps the press held.
        input.BeginFrame({{T::PointerDown, engine::Vec2{1, 1}}});
        input.BeginFrame({c.up});
        EXPECT_TRUE(input.GetPress());
        EXPECT_FALSE(input.GetPressUp());
        // Nothing holds the press any longer, so the release is reported now. For enter and pad b
        // the pointer was the sole holder all along, which is why the same checks fit both kinds
        // of case.
        input.BeginFrame({{T::PointerUp, std::nullopt}});
        EXPECT_TRUE(input.GetPressUp());
        EXPECT_FALSE(input.GetPointer());
    }
    engine::Input input;
    input.BeginFrame({pad(T::PadDown, PadButton::A)});
    // A claim hides the button from the press queries but not from GetPadDown. It lasts through
    // the held frame and the release, and ends there: the next PadDown counts again.
    input.ClaimPad(PadButton::A);
    EXPECT_FALSE(input.GetPressDown()) << "the UI pressed a button with it";
    EXPECT_TRUE(input.GetPadDown(PadButton::A));
    input.BeginFrame({});
    EXPECT_FALSE(input.GetPress()) << "the hold belongs to the UI too";
    input.BeginFrame({pad(T::PadUp, PadButton::A)});
    EXPECT_FALSE(input.GetPressUp());
    input.BeginFrame({pad(T::PadDown, PadButton::A)});
    EXPECT_TRUE(input.GetPressDown()) << "the next press is the game's again";
    // Pad B and Escape both mean back; the table above showed that B is not a press.
    input.BeginFrame({pad(T::PadDown, PadButton::B)});
    EXPECT_TRUE(input.GetBackDown());
    input.BeginFrame({key(T::KeyDown, Key::Escape)});
    EXPECT_TRUE(input.GetBackDown());
}

TEST(InputTest, AConsumedPressIsHiddenFromTheGameUntilReleased) {
    engine::Input input;
    using T = engine::InputEvent::Type;
    input.BeginFrame({{T::PointerDown, engine::Vec2{1, 1}}});
    // Consuming covers the whole press, from down through hold to release, while the raw query
    // still reports it.
    input.ConsumePointer();
    EXPECT_FALSE(input.GetPointerDown());
    EXPECT_TRUE(input.RawPointerDown());
    input.BeginFrame({});
    EXPECT_FALSE(input.GetPointer()) << "the hold still belongs to the UI";
    input.BeginFrame({{T::PointerUp, std::nullopt}});
    EXPECT_FALSE(input.GetPointerUp());
    // This press carries no position and must count all the same.
    input.BeginFrame({{T::PointerDown, std::nullopt}});
    EXPECT_TRUE(input.GetPointerDown()) << "the next press is the game's again";
}

TEST(LetterboxTest, MapsTheCanvasIntoAnyWindow) {
    auto box = engine::Letterbox::Fit(1080, 1080);  // square: bars left and right
    // In a square window the height limits the fit: 1080 / 1920 = 0.5625 pixels for each canvas
    // unit.
    EXPECT_FLOAT_EQ(box.scale, 1080.0f / 1920.0f);
    // Pixel row 0 is the top of the window and maps to 1920, because canvas y grows upwards while
    // pixel y grows downwards. The canvas starts at offsetX, right of the left bar.
    auto topLeft = box.ToReference(box.offsetX, 0);
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-3f);
    EXPECT_NEAR(topLeft.y, 1920.0f, 1e-3f);
    auto back = box.ToPixels(box.ToReference(700, 300));
    EXPECT_NEAR(back.x, 700.0f, 1e-3f);
    EXPECT_NEAR(back.y, 300.0f, 1e-3f);
}

}  // namespace
