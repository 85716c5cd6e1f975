#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/settings.h"
#include "tests/support/test_engine.h"

namespace {

TEST(SettingsTest, ReadsTypedValuesAndNamesBadOnes) {
    auto s = engine::Settings::Parse("[server]\nhost = \"10.0.0.2\"\nport = 8080\n", "s.toml");
    EXPECT_EQ(s.GetString("server.host"), "10.0.0.2");
    EXPECT_EQ(s.GetInt("server.port"), 8080);
    EXPECT_EQ(s.GetString("server.user"), std::nullopt);
    try {
        s.GetString("server.port");
        ADD_FAILURE();
    } catch (const engine::SettingsError& e) {
        EXPECT_STREQ(e.what(), "s.toml: server.port must be a string");
    }
    EXPECT_THROW(engine::Settings::Parse("[server\n", "bad.toml"), engine::SettingsError);
}

TEST(SettingsTest, AMissingFileIsEmptyUnlessItWasAskedFor) {
    test::TempDir dir;
    auto s = engine::Settings::Load(dir.Path() / "none.toml");
    EXPECT_FALSE(s.Loaded());
    EXPECT_EQ(s.GetString("server.host"), std::nullopt);
    try {
        engine::Settings::Load(dir.Path() / "none.toml", engine::Settings::IfMissing::Error);
        ADD_FAILURE();
    } catch (const engine::SettingsError& e) {
        EXPECT_EQ(e.what(),
                  "settings file " + (dir.Path() / "none.toml").string() + " does not exist");
    }
    try {
        engine::Settings::Load(dir.Path());
        ADD_FAILURE();
    } catch (const engine::SettingsError& e) {
        EXPECT_EQ(e.what(), "settings file " + dir.Path().string() + " is not a file but a folder");
    }
}

// Root reads any file whatever its mode, and the tests run as root: the read runs in a child that
// has given root up, so the folder really cannot be entered.
TEST(SettingsTest, AFileInAFolderThatCannotBeEnteredIsAnError) {
    test::TempDir dir;
    const std::filesystem::path folder = dir.Path() / "locked";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "settings.toml") << "[window]\nwidth = 600\n";
    std::filesystem::permissions(folder, std::filesystem::perms::none);
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(3);
        }
        try {
            engine::Settings::Load(folder / "settings.toml");
            _exit(1);  // read as no settings
        } catch (const engine::SettingsError& e) {
            const std::string message = e.what();
            _exit(message == "cannot read settings file " + (folder / "settings.toml").string() +
                                 ": Permission denied"
                      ? 0
                      : 2);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: read as empty, 2: another message, 3: no nobody";
}

TEST(SettingsTest, ListsEveryKeyThatHoldsAValue) {
    auto s = engine::Settings::Parse(
        "top = 1\n[window]\nwidthh = 600\n[server]\nhost = \"a\"\n[a.b]\nc = [1]\n", "s.toml");
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"a.b.c", "server.host", "top", "window.widthh"}));
}

TEST(ApplicationTest, TextResourcesAreFilesUnderContentOnly) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "texts");
    std::ofstream(dir.Path() / "texts" / "隐私政策.txt") << "正文";
    std::ofstream(dir.Path() / "secret.txt") << "no";
    engine::Application app(dir.Path(), dir.Path());
    EXPECT_EQ(app.TextResource("隐私政策"), "正文");
    EXPECT_EQ(app.TextResource("../secret"), std::nullopt);
    EXPECT_EQ(app.TextResource("missing"), std::nullopt);
}

TEST(ApplicationTest, OpensOnlyWebAddressesAndRemembersThem) {
    test::TempDir dir;
    engine::Application app(dir.Path(), dir.Path());
    const struct {
        const char* url;
        const char* refusal;  // "" when it is handed on
    } cases[] = {
        {"https://example.com/motoflip", ""},
        {"HTTP://example.com", ""},
        {"ftp://example.com", "not an http or https address"},
        {"javascript:alert(1)", "not an http or https address"},
        {"file:///etc/passwd", "not an http or https address"},
        {"example.com", "not an http or https address"},
        {"", "not an http or https address"},
        {"https://", "the address has no host"},
        {"https:///path", "the address has no host"},
        {"https://example.com/a b", "the address holds spaces or control characters"},
        {"https://example.com/\n", "the address holds spaces or control characters"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app.OpenUrl(c.url), c.refusal) << c.url;
    }
    EXPECT_EQ(app.OpenedUrls(),
              (std::vector<std::string>{"https://example.com/motoflip", "HTTP://example.com"}));
}

}  // namespace
