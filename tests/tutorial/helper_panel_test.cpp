// The help button and pop-up as the game's menu has them: removed in this channel's build, a
// working pop-up in the Oppo and Vivo builds (build with -DMOTOFLIP_CHANNEL=oppo to run that
// branch).

#include "tutorial/helper_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/tutorial_screen.h"
#include "content/ui_kit.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "sdk/version.h"
#include "tests/support/test_engine.h"

namespace test {
namespace {

class HelperPanelTest : public ::testing::Test {
protected:
    // The members below are initialised first, so the event system is already in the engine when
    // the canvas and the panel are built.
    HelperPanelTest() {
        content::UiKit ui(host.World());
        engine::SceneObject& canvas = ui.Canvas("Canvas");
        engine::SceneObject& menu = ui.Box(canvas, "Menu", {0.0f, 0.0f}, {1080.0f, 1920.0f});
        helper = &content::BuildHelperPanel(ui, menu);
        host.Frames(1);
    }

    // Takes two frames: the press on the named element in one and the release, without a position,
    // in the next.
    void Tap(const std::string& name) {
        engine::FrameInput press;
        press.taps.push_back(name);
        host.Frame(press);
        engine::FrameInput release;
        release.events.push_back({engine::InputEvent::Type::PointerUp, std::nullopt});
        host.Frame(release);
    }

    // Null for a hidden element as well as for a missing one, which is how the tests tell whether
    // the pop-up shows.
    engine::SceneObject* Element(const std::string& name) { return events.FindElement(name); }

    TestEngine host;
    // Must stay declared after host, which its initialiser uses; the engine takes ownership of the
    // system and this is only a reference.
    engine::EventSystem& events = host->AddSystem(std::make_unique<engine::EventSystem>(*host));
    HelperPanel* helper = nullptr;
};

TEST_F(HelperPanelTest, ShowsOnlyInTheOppoAndVivoBuilds) {
    // The test is no template, so the compiler checks both branches in every build though just one
    // of them runs.
    if constexpr (!Version::IsOppo() && !Version::IsVivo()) {
        EXPECT_FALSE(helper->Object().ActiveSelf()) << "removed itself on creation";
        EXPECT_EQ(Element("BtnHelp"), nullptr);
        EXPECT_EQ(Element("Panel"), nullptr);
    } else {
        ASSERT_NE(Element("BtnHelp"), nullptr);
        EXPECT_EQ(Element("Panel"), nullptr) << "the pop-up starts hidden";
        Tap("BtnHelp");
        EXPECT_NE(Element("Panel"), nullptr);
        EXPECT_NE(Element("HelpText"), nullptr);
        Tap("BtnReturn");
        EXPECT_EQ(Element("Panel"), nullptr);
    }
}

TEST_F(HelperPanelTest, OnlyItsOwnButtonsOpenOrCloseThePopUp) {
    engine::SceneObject& other = host.World().CreateObject("Other");
    const engine::Button& stranger = other.AddComponent<engine::Button>();
    if constexpr (Version::IsOppo() || Version::IsVivo()) {
        // The pop-up is opened first, so that a stranger's or a null click closing it by mistake
        // would show.
        helper->OnClickBtn(helper->m_btnHelp);
        helper->OnClickBtn(&stranger);
        helper->OnClickBtn(nullptr);
        EXPECT_TRUE(helper->m_objPanel->ActiveSelf());
        helper->OnClickBtn(helper->m_btnReturn);
        EXPECT_FALSE(helper->m_objPanel->ActiveSelf());
    } else {
        EXPECT_EQ(helper->m_btnHelp, nullptr) << "nothing is wired in this build";
        // Awake returned before any lookup here, so m_objPanel is null too and the call must end
        // at that check.
        helper->OnClickBtn(&stranger);
        EXPECT_FALSE(helper->Object().ActiveSelf());
    }
}

}  // namespace
}  // namespace test
