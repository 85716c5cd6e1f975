// How the program finds its content and font wherever it is installed, and how it describes its
// command line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/content_location.h"
#include "engine/platform/system_paths.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;

// Builds the smallest folder these tests accept as content: chunks/chunks.json holding an empty
// JSON object. Missing parent folders are created too.
void MakeContent(const fs::path& dir) {
    fs::create_directories(dir / "chunks");
    std::ofstream(dir / "chunks" / "chunks.json") << "{}";
}

// The steps run from the lowest priority to the highest over one tree. Folders made earlier stay
// in place, so each later expectation shows a better candidate winning over those still there, not
// merely being found.
TEST(ContentLocationTest, TheFolderNamedFirstThenTheStagedOneThenTheInstalledOne) {
    test::TempDir dir;
    const fs::path prefix = dir.Path() / "prefix";
    const fs::path bin = prefix / "bin";
    fs::create_directories(bin);
    const fs::path named = dir.Path() / "named";
    MakeContent(named);

    // Nothing beside the program: the error names where it looked and what to do.
    try {
        // The call has to throw. If it returns, FAIL ends the test, and an exception of another
        // type isn't caught here and fails it too.
        app::FindContentDir(std::nullopt, bin);
        FAIL() << "found content where there is none";
    } catch (const app::ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find((bin / "game-content").string()), std::string::npos) << what;
        EXPECT_NE(what.find((prefix / "share" / "motoflip").string()), std::string::npos) << what;
        EXPECT_NE(what.find("--content DIR"), std::string::npos) << what;
    }

    MakeContent(prefix / "share" / "motoflip");
    EXPECT_EQ(app::FindContentDir(std::nullopt, bin), prefix / "share" / "motoflip");
    MakeContent(bin / "game-content");
    EXPECT_EQ(app::FindContentDir(std::nullopt, bin), bin / "game-content");
    EXPECT_EQ(app::FindContentDir(named, bin), named);

    // A named folder that is not content is refused, though content lies beside the program.
    fs::create_directories(dir.Path() / "empty");
    // Three ways to be wrong: a folder without chunks/chunks.json, a path that doesn't exist, and
    // the chunks folder itself, which is one level too deep although chunks.json lies directly in
    // it.
    for (const fs::path& bad : {dir.Path() / "empty", dir.Path() / "absent", named / "chunks"}) {
        EXPECT_THROW(app::FindContentDir(bad, bin), app::ContentError) << bad;
    }
}

TEST(ContentLocationTest, TheSourceContentIsContent) {
    EXPECT_TRUE(app::IsContentDir(MOTOFLIP_CONTENT_DIR));
}

TEST(CommandLineHelpTest, EveryOptionOfTheHelpIsAccepted) {
    std::ostringstream help;
    app::WriteHelp(help);
    std::istringstream lines(help.str());
    std::vector<std::string> options;
    for (std::string line; std::getline(lines, line);) {
        // Option lines are indented by two spaces and start with a dash, which keeps command lines
        // such as "  dump" out of the list.
        if (line.starts_with("  -")) {
            options.push_back(line);
        }
    }
    // Guards the loop below: if the help's layout changed and no line matched, the loop would
    // check nothing and still pass.
    EXPECT_GE(options.size(), 15u) << help.str();
    for (const std::string& line : options) {
        std::istringstream words(line);
        std::string option, value;
        words >> option >> value;
        if (option.ends_with(",")) {
            option.pop_back();  // "--help, -h"
        }
        std::vector<std::string> args = {option};
        // These two are parsed behind --autopilot, so the arguments become, for example,
        // {"--autopilot", "--no-shopping"}.
        if (option == "--race-seconds" || option == "--no-shopping") {
            args.insert(args.begin(), "--autopilot");
        }
        // The word after the option chooses a sample argument. Any other word, such as the "-h"
        // after "--help,", adds none, so a new placeholder in the help needs its own branch here.
        if (value == "N" || value == "S") {
            args.push_back("3");
        } else if (value == "FILE" || value == "DIR") {
            args.push_back("somewhere");
        } else if (value == "FILE@FRAME") {
            args.push_back("shot.png@3");
        }
        EXPECT_NO_THROW(app::ParseCommandLine(args)) << line;
    }
    for (const char* command : {"dump", "get KEY", "set KEY int|float|text VALUE",
                                "get-protected KEY", "set-protected KEY int|bool VALUE", "clear"}) {
        EXPECT_NE(help.str().find(std::string("  ") + command), std::string::npos) << command;
    }
}

TEST(UiFontTest, TheFontIsFoundByFamily) {
    const fs::path& font = engine::UiFontFile();
    if (!fs::exists(font)) {
        GTEST_SKIP() << "no UI font (fonts-wqy-microhei) at " << font;
    }
    EXPECT_EQ(font.filename(), "wqy-microhei.ttc");
    // Comparing addresses, not paths, shows that both calls return the same object.
    EXPECT_EQ(&engine::UiFontFile(), &font) << "looked up once";
}

}  // namespace
