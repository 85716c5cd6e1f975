/*
 * Taps template buttons in a test world and checks what each one does after its click: load a
 * scene directly or through the fader, record a rating, or open a dialog on a stack. Buttons are
 * made by name at separate places and tapped by that name, and the journal shared with the fixture
 * shows the order of effects. A button missing something it needs is expected to log that and do
 * nothing else. A separate test checks the keys and defaults ProgressStore uses through
 * ProtectedPrefs.
 */
#include "framework/template_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/progress_store.h"
#include "framework/rating.h"
#include "framework/scene_loader.h"
#include "tests/framework/framework_fixture.h"

namespace test {
namespace {

using Names = std::vector<std::string>;

class TemplateButtonTest : public FrameworkTest {
protected:
    TemplateButtonTest() {
        // The scene's only content is a marker object, so finding "NextScene" proves that the
        // scene was loaded.
        World().RegisterScene(3, "Next", [](engine::World& w) { w.CreateObject("NextScene"); });
    }
    // The store link is static and outlives the fixture, while the one set below captures this.
    // Clearing it keeps a later test from calling into a destroyed fixture.
    ~TemplateButtonTest() override { framework::Rating::SetStoreLink({}); }

    /// Each new one below the last, so that a tap finds the one it names.
    template <typename T>
    T& MakeTemplateButton(const std::string& name) {
        // The first button is at y = 700, the second at 550, the third at 400.
        const engine::Vec2 at{0.0f, 700.0f - 150.0f * static_cast<float>(made_++)};
        return MakeButton(name, canvas_, at).Object().AddComponent<T>();
    }
    int made_ = 0;
};

/// Writes "action" when clicked, after the base's click.
class JournalButton : public framework::TemplateButton {
public:
    // Keeps a reference, so the journal must outlive the button.
    explicit JournalButton(std::vector<std::string>& journal) : journal_(journal) {}

protected:
    void OnButtonClick() override { journal_.push_back("action"); }

private:
    std::vector<std::string>& journal_;
};

TEST_F(TemplateButtonTest, EveryClickSoundsFirstThenActs) {
    MakeButton("Plain", canvas_).Object().AddComponent<JournalButton>(journal_);
    Tap("Plain");
    Tap("Plain");
    // JournalButton writes only "action", so a "click" ahead of each one shows that the sound came
    // first.
    EXPECT_EQ(journal_, (Names{"click", "action", "click", "action"}));

    engine::SceneObject& bare = Element("Bare", canvas_, {0, 300}, {100, 100});
    bare.AddComponent<JournalButton>(journal_);
    // The missing button is reported when the component is added; no tap is needed.
    EXPECT_TRUE(log_.Contains("Template button \"Bare\" has no button to click; it does nothing"));
}

TEST_F(TemplateButtonTest, PlayLoadsItsSceneAtTheEndOfTheFrameOrOnceTheFaderIsBlack) {
    World().KeepAcrossScenes(canvas_);  // the buttons stay for the second load
    auto& play = MakeTemplateButton<framework::ButtonPlay>("Play");
    play.gotoIndex = 3;
    auto& fade = MakeTemplateButton<framework::ButtonPlay>("FadePlay");
    fade.gotoIndex = 3;
    fade.useScreenFader = true;
    Tap("Play");
    // Without the fader, the frames run by the tap itself are enough for the scene to change.
    EXPECT_EQ(World().ActiveSceneIndex(), 3);
    EXPECT_NE(World().Find("NextScene"), nullptr);

    // Through the fader, the scene waits for the cover even with the game frozen.
    World().Find("NextScene")->SetName("OldScene");
    engine_->GetTime().SetTimeScale(0.0f);
    Tap("FadePlay");
    engine_.Frames(10);
    // Both loads go to scene 3, so the index can't tell them apart. The renamed marker can: it
    // lasts until the second load replaces it, which must come after the 10th frame and by the
    // 30th.
    EXPECT_NE(World().Find("OldScene"), nullptr) << "still fading";
    engine_.Frames(20);
    EXPECT_EQ(World().Find("OldScene"), nullptr);
    EXPECT_NE(World().Find("NextScene"), nullptr);
}

TEST_F(TemplateButtonTest, RateStoresTheAnswerAfterTheStoreLink) {
    EXPECT_FALSE(framework::Rating::Rated());
    MakeTemplateButton<framework::ButtonRate>("Rate");
    Tap("Rate");
    EXPECT_TRUE(framework::Rating::Rated());
    EXPECT_TRUE(framework::ProtectedPrefs::GetBool(framework::Rating::kRateGameKey, false));
    EXPECT_EQ(engine_->GetPrefs().Find("rate_game")->kind, engine::PreferenceStore::Kind::Text)
        << "on the protected path";

    // Forgets the first answer, so that the second tap starts unrated again.
    engine_->GetPrefs().DeleteAll();
    framework::Rating::SetStoreLink(
        [this] { journal_.push_back(framework::Rating::Rated() ? "rated" : "store"); });
    Tap("Rate");
    // The first "click" is from the tap before the link was set. The link then writes "store"
    // rather than "rated", which shows that it ran before the answer was stored.
    EXPECT_EQ(journal_, (Names{"click", "click", "store"}));
    EXPECT_TRUE(framework::Rating::Rated());
}

TEST_F(TemplateButtonTest, DialogButtonsOpenTheirDialogOnTheStack) {
    auto& stack = canvas_.AddComponent<framework::DialogStack>();
    auto& pause = MakeDialog<framework::Dialog>("PauseDialog");
    auto& message = MakeDialog<framework::Dialog>("MessageDialog");
    stack.Register(framework::DialogType::Pause, pause);
    stack.Register(framework::DialogType::Message, message);

    auto& open = MakeTemplateButton<framework::ButtonShowDialog>("OpenMessage");
    open.dialogs = &stack;
    // No dialog type is set on this button, so opening the message dialog also pins the default
    // type.
    open.showOption = framework::DialogShow::OverCurrent;
    Tap("OpenMessage");
    EXPECT_EQ(stack.Current(), &message);

    auto& pauseButton = MakeTemplateButton<framework::ButtonPause>("Pause");
    pauseButton.dialogs = &stack;
    Tap("Pause");
    Settle();
    EXPECT_EQ(stack.Current(), &pause);
    EXPECT_FALSE(message.Object().ActiveSelf()) << "the pause dialog replaces the one showing";

    // Its dialogs pointer is left unset, so the tap must log the problem instead of using the
    // pointer.
    MakeTemplateButton<framework::ButtonShowDialog>("Loose");
    Tap("Loose");
    EXPECT_TRUE(log_.Contains("Button \"Loose\" has no dialog stack to open its dialog on"));
}

TEST(ProgressStore, KeepsBalanceAndLevelOnTheProtectedPath) {
    TestEngine engine;
    // Declared after the engine, so the binding ends before the store it refers to.
    auto binding = framework::ProtectedPrefs::Bind(engine->GetPrefs(), engine->GetLog());
    EXPECT_EQ(framework::ProgressStore::Balance(), 0);
    EXPECT_EQ(framework::ProgressStore::UnlockedLevel(), 1);
    framework::ProgressStore::SetBalance(4200);
    framework::ProgressStore::SetUnlockedLevel(7);
    // Reads by the literal key names, because a renamed key would leave players' saved coins and
    // levels unread.
    EXPECT_EQ(framework::ProtectedPrefs::GetInt("coins", 0), 4200);
    EXPECT_EQ(framework::ProtectedPrefs::GetInt("unlocked_level", 0), 7);
    EXPECT_EQ(engine->GetPrefs().Find("coins")->kind, engine::PreferenceStore::Kind::Text);
}

}  // namespace
}  // namespace test
