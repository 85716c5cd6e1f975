// The settings controller's page buttons: only a set web address is handed to the system, and
// anything else is reported.

#include "audio/settings_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "tests/support/test_engine.h"

namespace test {
namespace {

// Each link gets its own engine, log and controller, so nothing opened or logged for one case can
// count in the next.
TEST(SettingsControllerTest, OpensOnlySetWebAddressesAndReportsTheRest) {
    // The empty link and the mailto link are refused for different reasons, so each has a message
    // of its own.
    const struct {
        const char* link;
        const char* logged;  // nullptr: opened
    } cases[] = {
        {"https://twitter.com/motoflip_game", nullptr},
        {"", "settings: no address is set for the Twitter page; nothing is opened"},
        {"mailto:team@example.com",
         "settings: the Twitter page \"mailto:team@example.com\" was not opened: not an http or "
         "https address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        TestEngine host;
        LogCapture log(host->GetLog());
        auto& settings = host.World().CreateObject("Settings").AddComponent<SettingsController>();
        settings.twitterLink = c.link;
        settings.OpenTwitterURL();
        const auto& opened = host->GetApplication().OpenedUrls();
        // The two outcomes exclude each other: a refused link leaves the opened list empty and is
        // reported in the log, while the web address is opened once, unchanged, and logs nothing
        // at all.
        if (c.logged) {
            EXPECT_TRUE(opened.empty());
            EXPECT_TRUE(log.Contains(c.logged));
        } else {
            EXPECT_EQ(opened, std::vector<std::string>{c.link});
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

}  // namespace
}  // namespace test
