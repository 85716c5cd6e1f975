/*
 * Checks how a text is broken into lines and how high it becomes, using the real UI font. Expected
 * line counts are not fixed numbers: a helper measures one character and derives how many fit, so
 * the tests hold for whichever font is found. Most tests set a string and a width and then read
 * the layout back at once, without running a frame. The last test builds its own engine with a
 * font path that does not exist.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class TextTest : public test::UiTest {
protected:
    // Skipping here keeps the test body from running, since without a font there would be no lines
    // to measure.
    void SetUp() override {
        if (!std::filesystem::exists(engine::UiFontFile())) {
            GTEST_SKIP() << "no UI font at " << engine::UiFontFile();
        }
    }
    // Each call adds a new element to the canvas, so texts made earlier in a test stay as they
    // were.
    engine::Text& MakeText(const std::string& text, float width) {
        auto& t = Element("Text", {0, 0}, {width, 100}).AddComponent<engine::Text>();
        t.SetFontSize(30);
        t.SetText(text);
        return t;
    }
    static std::string Repeat(const std::string& piece, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) {
            out += piece;
        }
        return out;
    }
    static Strings Lines(engine::Text& text) {
        Strings lines;
        for (const auto& line : text.Layout().lines) {
            lines.push_back(line.text);
        }
        return lines;
    }
    /// How many of `character` fit in `width` units at size 30.
    int PerLine(const std::string& character, float width = 524) {
        // The box of 1000 keeps the single character on one line. The cast rounds down: at a width
        // of 30, 524 / 30 = 17.5 gives 17 whole characters.
        engine::Text& one = MakeText(character, 1000);
        return static_cast<int>(width / one.Layout().lines.at(0).width);
    }
};

TEST_F(TextTest, ChineseWrapsBetweenCharactersAtTheWidthOfAPolicyPanel) {
    const int perLine = PerLine("中");
    ASSERT_GT(perLine, 5);
    // 4 * perLine + 1 characters fill four lines and need a fifth for the one left over.
    engine::Text& text = MakeText(Repeat("隐私政策", perLine) + "中", 524);
    EXPECT_EQ(text.LineCount(), 5);
    for (const auto& line : text.Layout().lines) {
        EXPECT_LE(line.width, 524.0f);
    }
    const float height = text.PreferredHeight();
    EXPECT_GT(text.Layout().lineHeight, 0.0f);
    EXPECT_FLOAT_EQ(height, 5 * text.Layout().lineHeight);

    // The height measured before is the reference, so the spacing may only change after it was
    // taken.
    text.SetLineSpacing(2.0f);
    EXPECT_FLOAT_EQ(text.PreferredHeight(), 2 * height);
    text.SetWrap(false);
    EXPECT_EQ(text.LineCount(), 1);
    text.SetWrap(true);
    text.GetRect().SetSize({262, 100});
    const int narrow = PerLine("中", 262);
    // An integer division rounded up. With characters 30 wide, perLine is 17 and narrow is 8: 69
    // characters need (69 + 7) / 8 = 9 lines.
    EXPECT_EQ(text.LineCount(), (4 * perLine + 1 + narrow - 1) / narrow) << "follows the width";
}

TEST_F(TextTest, ClosingPunctuationNeverStartsALine) {
    const int perLine = PerLine("中");
    // The first line has room for exactly perLine characters, so a plain cut would put the comma
    // at the start of the second.
    engine::Text& text = MakeText(Repeat("中", perLine) + "，文字。", 524);
    Strings lines = Lines(text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "中，文字。") << "the comma takes the character before it along";
}

TEST_F(TextTest, ShortChinesePhrasesStayTogetherAndNoCharacterIsLeftAlone) {
    // The tutorial's last hint, in a box where "点" still fits on the first line.
    const std::string first = "恭喜你已经知道怎么玩了，";
    // One unit more than the measured width, so that rounding cannot be what pushes "点" to the
    // next line.
    const float room = MakeText(first + "点", 1000).Layout().lines.at(0).width + 1;
    engine::Text& hint = MakeText(first + "点击开始吧 !", room);
    EXPECT_EQ(Lines(hint), (Strings{first, "点击开始吧 !"})) << "the phrase moves whole";

    // A long run breaks anywhere, but never leaves one character on the last line.
    const int perLine = PerLine("中");
    // One character too many: filling the first line would leave a single one, so the first line
    // gives up another.
    engine::Text& run = MakeText(Repeat("中", perLine + 1), 524);
    Strings lines = Lines(run);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "中中");

    // Punctuation rules still hold: no line starts with closing punctuation or ends with an
    // opening one, in a phrase or out of it.
    for (const char* text : {"（点击开始吧）", "「点击」开始，。", "这是一个很长的句子（括号）"}) {
        // Narrow boxes move the break through each text, so that different characters come to
        // stand next to it.
        for (float width : {130.0f, 160.0f, 200.0f, 260.0f}) {
            for (const std::string& line : Lines(MakeText(text, width))) {
                SCOPED_TRACE(std::string(text) + " in " + std::to_string(width) + ": " + line);
                for (const char* closing : {"，", "。", "！", "？", "、", "；", "：", "）", "」"}) {
                    EXPECT_FALSE(line.starts_with(closing));
                }
                for (const char* opening : {"（", "「"}) {
                    EXPECT_FALSE(line.ends_with(opening));
                }
            }
        }
    }
}

TEST_F(TextTest, WordsBreakAtSpacesAndNewLinesAlwaysBreak) {
    engine::Text& text = MakeText("hello world\n\nnext", 1000);
    EXPECT_EQ(Lines(text), (Strings{"hello world", "", "next"}));
    // One unit less than the whole line needs, which forces the break at the space.
    text.GetRect().SetSize({text.Layout().lines[0].width - 1, 100});
    EXPECT_EQ(Lines(text), (Strings{"hello", "world", "", "next"})) << "no space kept at the break";

    const int perLine = PerLine("m");
    // There is no space to break at, so the word is cut where the line is full.
    text.SetText(Repeat("m", perLine * 2));
    text.GetRect().SetSize({524, 100});
    EXPECT_EQ(text.LineCount(), 2) << "a word longer than a line is cut";
    // An empty text has no line at all, unlike the empty line between two line breaks above, which
    // counts as one.
    text.SetText("");
    EXPECT_EQ(text.LineCount(), 0);
    EXPECT_EQ(text.PreferredHeight(), 0);
}

TEST(TextFontTest, AMissingFontIsReportedOnceAndTextsLayOutEmpty) {
    // The fixture is not used because it adds an EventSystem without this font path. The variable
    // does not hide the namespace of the same name: before "::" only namespaces and types are
    // looked up.
    test::TestEngine engine;
    engine->AddSystem(std::make_unique<engine::EventSystem>(*engine, "/nonexistent/font.ttc"));
    // Capturing starts after the system was added, so the one message counted below comes from the
    // texts' layout or the frames, not from adding the system.
    test::LogCapture log(engine->GetLog());
    auto& canvas = engine.World().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (const char* name : {"A", "B"}) {
        auto& text =
            engine.World().CreateObject(name, &canvas.GetTransform()).AddComponent<engine::Text>();
        text.SetText("文字");
        EXPECT_EQ(text.LineCount(), 0);
    }
    engine.Frames(2);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].message.find("/nonexistent/font.ttc"), std::string::npos);
}

}  // namespace
