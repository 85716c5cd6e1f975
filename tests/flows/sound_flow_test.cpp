// Sound and settings through the player's taps and presses: the effects play at their moments,
// the engine sound fades while braking, the settings screen's switches silence and restore their
// groups for this launch only, and the screen shows the current gem count.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/host_systems.h"
#include "audio/settings_controller.h"
#include "audio/sounds_manager.h"
#include "content/game_setup.h"
#include "engine/app/settings.h"
#include "engine/audio/audio_source.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/game_controller.h"
#include "tests/flows/game_flow.h"
#include "tests/support/test_engine.h"

namespace {

using State = GameController::GameState;

// Each test gets its own storage directory, and each Launch starts the game on it. The static
// helpers take the running game and return references into it, so they must not be used after that
// game is destroyed.
class SoundFlowTest : public ::testing::Test {
protected:
    // Returned by pointer so that a test can end a launch by leaving a scope. Launches should not
    // overlap, as state such as GameController::GEMS is static and would be shared.
    std::unique_ptr<test::GameFlow> Launch() {
        return std::make_unique<test::GameFlow>(test::GameFlow::Options{dir_.Path()});
    }

    static SoundsManager& Sounds(test::GameFlow& game) {
        return *game.Engine()
                    .GetWorld()
                    .FindWithTag("SoundsManager")
                    ->GetComponent<SoundsManager>();
    }
    // Looked up by element name, which also works before the settings screen has been opened; the
    // restart test reads the switches right after launch.
    static SettingsController& Settings(test::GameFlow& game) {
        auto* events = game.Engine().GetSystem<engine::EventSystem>();
        return *events->FindElement("SETTINGS_CG")->GetComponent<SettingsController>();
    }
    // The source has to be found even while the music is switched off, because tests then ask it
    // whether it is playing.
    static engine::AudioSource& Music(test::GameFlow& game) {
        return *Settings(game).MusicContainer->GetComponentInChildren<engine::AudioSource>(true);
    }
    /// From a run back to the settings screen, as a player goes.
    static void RunToSettings(test::GameFlow& game) {
        // RideIntoAGem returns with the throttle still pressed, so it is released before the
        // buttons are tapped.
        game.Release();
        game.Tap("ButtonPause");
        game.Tap("ButtonPauseMenu");
        game.Tap("ButtonSettings");
        // A failed ASSERT here leaves only this helper. The calling test carries on, with the
        // failure recorded.
        ASSERT_EQ(GameController::gameState, State::SETTINGS);
    }
    /// Starts a run and drives into a gem; true when it was picked up.
    static bool RideIntoAGem(test::GameFlow& game) {
        // The first tap closes the settings screen, so the game must be on it when this is called.
        // The throttle stays pressed on return.
        game.Tap("SETTINGS_CGBack");
        game.Tap("ButtonRide");
        game.PlaceGem({3.0f, 0.6f});
        game.Press();
        const int before = GameController::GEMS;
        // Waits for any change in the count and gives up after 240 frames, so a missed gem yields
        // false instead of an endless run.
        return game.RunUntil([&] { return GameController::GEMS != before; }, 240);
    }

    test::TempDir dir_;
};

TEST_F(SoundFlowTest, TheEffectsPlayAtTheirMoments) {
    auto game = Launch();
    SoundsManager& sounds = Sounds(*game);
    EXPECT_TRUE(Music(*game).IsPlaying()) << "the music plays from the start";

    game->Tap("ButtonRide");
    EXPECT_TRUE(sounds.Button->IsPlaying()) << "a button clicks";
    // The gem lies at 3 and the obstacle at 9, so one ride passes the pickup first and the crash
    // after it.
    game->PlaceGem({3.0f, 0.6f});
    game->PlaceObstacle({9.0f, 1.5f});
    game->Press();
    // The sound doesn't start with the press itself but when the wheels touch the road, so the
    // test waits up to 60 frames.
    ASSERT_TRUE(game->RunUntil([&] { return sounds.Throttle->IsPlaying(); }, 60))
        << "the engine sound starts with the wheels on the road";
    const int gems = GameController::GEMS;
    ASSERT_TRUE(game->RunUntil([&] { return GameController::GEMS != gems; }, 240));
    EXPECT_TRUE(sounds.Gem->IsPlaying());
    ASSERT_TRUE(game->RunUntil([] { return GameController::gameState == State::DEAD; }, 600));
    EXPECT_TRUE(sounds.Explode->IsPlaying());
    EXPECT_FALSE(sounds.Throttle->IsPlaying()) << "the crash stops the engine";
    game->Release();
    // Checked between the crash and the game over screen: the jingle belongs to that screen, and
    // without this line an early start would go unnoticed.
    EXPECT_FALSE(sounds.NewRecord->IsPlaying());
    ASSERT_TRUE(game->RunUntil([&] { return game->Shown("GAME_OVER_CG"); }, 200));
    // The first race beats the empty store's best score (the usual jingle: RecordFlowTest).
    EXPECT_TRUE(sounds.NewRecord->IsPlaying());
}

TEST_F(SoundFlowTest, BrakingFadesTheEngineFrameByFrameAndThrottleRestartsItAtFullVolume) {
    auto game = Launch();
    engine::AudioSource& engineSound = *Sounds(*game).Throttle;
    game->Tap("ButtonRide");
    game->Press();
    ASSERT_TRUE(game->RunUntil([&] { return engineSound.IsPlaying(); }, 60));
    game->Frames(20);
    // The fade is measured from full volume, so the numbers below hold only if it starts at
    // exactly 1.
    ASSERT_EQ(engineSound.Volume(), 1.0f);

    game->Release();  // the first braking frame
    // Release accounts for one braking frame and these for 43 more, 44 in all. Both bounds fit a
    // volume cut to nine tenths each frame: 0.9 to the power of 44 is about 0.0097.
    game->Frames(43);
    EXPECT_TRUE(engineSound.IsPlaying()) << "44 braking frames fade it";
    EXPECT_LT(engineSound.Volume(), 0.01f);
    EXPECT_GT(engineSound.Volume(), 0.009f);
    // The volume is already below 0.01 a frame earlier, but the sound ends only now. Changing the
    // fade's rate or its limit moves this frame.
    game->Frames(1);
    EXPECT_FALSE(engineSound.IsPlaying()) << "the 45th stops it";

    // A short release, then the throttle again: the sound starts over, loud.
    game->Press();
    ASSERT_TRUE(game->RunUntil([&] { return engineSound.IsPlaying(); }, 60));
    game->Release();
    // With the frame of the release this makes ten braking frames: well into the fade, yet far
    // from the 45th that would end it.
    game->Frames(9);
    ASSERT_TRUE(engineSound.IsPlaying());
    ASSERT_LT(engineSound.Volume(), 0.5f);
    // Kept to tell a restart from a fading sound that was merely turned up again, since both would
    // be playing at volume 1.
    const engine::VoiceId faded = engineSound.Voice();
    game->Press();
    // The volume is back at full with the press, before the wait for the restart, so the new start
    // isn't heard at the faded level.
    EXPECT_EQ(engineSound.Volume(), 1.0f);
    // It starts again once both wheels are down.
    ASSERT_TRUE(game->RunUntil([&] { return engineSound.IsPlaying(); }, 60));
    EXPECT_NE(engineSound.Voice(), faded) << "restarted from the beginning";
    EXPECT_EQ(engineSound.Volume(), 1.0f);
}

TEST_F(SoundFlowTest, TheSwitchesSilenceTheirGroupsUntilTurnedOnAgain) {
    auto game = Launch();
    SoundsManager& sounds = Sounds(*game);
    SettingsController& settings = Settings(*game);
    game->Tap("ButtonSettings");
    ASSERT_TRUE(game->Shown("SETTINGS_CG"));
    EXPECT_EQ(settings.SoundImage->GetSprite(), settings.SoundOn);
    EXPECT_EQ(settings.MusicImage->GetSprite(), settings.MusicOn);

    // The tap both clicks and switches the sound off. The checks that follow cover the flag, the
    // picture and the container, which must change together.
    game->Tap("ButtonSound");
    EXPECT_FALSE(settings.soundOn);
    EXPECT_EQ(settings.SoundImage->GetSprite(), settings.SoundOff);
    EXPECT_FALSE(settings.SoundsContainer->ActiveSelf());
    EXPECT_FALSE(sounds.Button->IsPlaying()) << "the switch's own click is silenced";
    EXPECT_TRUE(Music(*game).IsPlaying()) << "the music is the other switch's";
    game->Tap("ButtonMusic");
    EXPECT_FALSE(settings.musicOn);
    EXPECT_EQ(settings.MusicImage->GetSprite(), settings.MusicOff);
    EXPECT_FALSE(Music(*game).IsPlaying());

    // The gem must really be picked up, or the silence checked next would prove nothing.
    ASSERT_TRUE(RideIntoAGem(*game));
    EXPECT_FALSE(sounds.Gem->IsPlaying());
    EXPECT_FALSE(sounds.Throttle->IsPlaying());
    EXPECT_FALSE(Music(*game).IsPlaying());

    RunToSettings(*game);
    // The opposite order to switching off: the group has to be active again by the time the click
    // plays, or the click would be lost.
    game->Tap("ButtonSound");
    EXPECT_TRUE(settings.soundOn);
    EXPECT_EQ(settings.SoundImage->GetSprite(), settings.SoundOn);
    EXPECT_TRUE(sounds.Button->IsPlaying()) << "the click of turning it on is heard";
    game->Tap("ButtonMusic");
    EXPECT_EQ(settings.MusicImage->GetSprite(), settings.MusicOn);
    EXPECT_TRUE(Music(*game).IsPlaying()) << "the music comes back by itself";

    // The same ride as before, now with both groups on, shows that the earlier silence came from
    // the switches and not from the ride.
    ASSERT_TRUE(RideIntoAGem(*game));
    EXPECT_TRUE(sounds.Gem->IsPlaying());
    EXPECT_TRUE(sounds.Throttle->IsPlaying());
}

TEST_F(SoundFlowTest, TheSwitchesAreKeptAcrossARestart) {
    {
        // Destroyed at the end of its block, before the next launch reads the same directory.
        auto game = Launch();
        EXPECT_TRUE(Settings(*game).soundOn) << "both on at the first launch";
        EXPECT_TRUE(Settings(*game).musicOn);
        game->Tap("ButtonSettings");
        game->Tap("ButtonSound");
        game->Tap("ButtonMusic");
        // With -1 as the fallback, a result of 0 proves that the tap stored the switch as off; a
        // missing key would give -1.
        EXPECT_EQ(game->StoredInt(SettingsController::kSoundKey, -1), 0);
        EXPECT_EQ(game->StoredInt(SettingsController::kMusicKey, -1), 0);
    }
    {
        auto game = Launch();
        SettingsController& settings = Settings(*game);
        // Read before the settings screen is opened: the stored switches must take effect at
        // launch, not when the player first looks at them.
        EXPECT_FALSE(settings.soundOn);
        EXPECT_FALSE(settings.musicOn);
        EXPECT_FALSE(settings.SoundsContainer->ActiveSelf());
        EXPECT_FALSE(Music(*game).IsPlaying());
        game->Tap("ButtonSettings");
        EXPECT_EQ(settings.SoundImage->GetSprite(), settings.SoundOff);
        EXPECT_EQ(settings.MusicImage->GetSprite(), settings.MusicOff);
        // Changes just one switch, so the third launch shows that the two are stored
        // independently: sound off, music on.
        game->Tap("ButtonMusic");  // music on again, sound stays off
    }
    auto game = Launch();
    SettingsController& settings = Settings(*game);
    EXPECT_FALSE(settings.soundOn);
    EXPECT_TRUE(settings.musicOn);
    EXPECT_TRUE(Music(*game).IsPlaying());
    game->Tap("ButtonSettings");
    EXPECT_EQ(settings.MusicImage->GetSprite(), settings.MusicOn);
}

TEST_F(SoundFlowTest, TheSettingsScreenShowsTheGemCountOfTheMomentItOpens) {
    auto game = Launch();
    game->Tap("ButtonSettings");
    EXPECT_EQ(game->Text("T_Gems_Settings"), std::to_string(GameController::GEMS));
    // Taken before the ride because GEMS changes with the pickup. The second visit must show one
    // more, so a text filled in only once would fail.
    const int before = GameController::GEMS;
    ASSERT_TRUE(RideIntoAGem(*game));
    RunToSettings(*game);
    EXPECT_EQ(game->Text("T_Gems_Settings"), std::to_string(before + 1));
}

TEST(SocialPagesFlowTest, TheButtonsOpenTheWebAddressesOfTheSettingsFileOnly) {
    test::TempDir dir;
    test::GameFlow::Options options{dir.Path()};
    // One address is a web page and the other a local file, so the same launch shows an accepted
    // and a refused scheme.
    options.settings = R"([social]
facebook = "https://www.facebook.com/motoflip.game"
twitter = "file:///etc/passwd"
)";
    test::GameFlow game(options);
    test::LogCapture log(game.Engine().GetLog());
    game.Tap("ButtonSettings");
    game.Tap("ButtonFacebook");
    game.Tap("ButtonTwitter");
    // The whole list is compared, so it also proves that the refused address was never passed on,
    // not just that the other was.
    EXPECT_EQ(game.Engine().GetApplication().OpenedUrls(),
              std::vector<std::string>{"https://www.facebook.com/motoflip.game"});
    EXPECT_TRUE(
        log.Contains("the Twitter page \"file:///etc/passwd\" was not opened: not an "
                     "http or https address"));
    EXPECT_EQ(game.Text("TextPrompt"), SettingsController::kPageNotOpened) << "the player is told";
}

TEST(SocialPagesFlowTest, AButtonWithoutAnAddressIsNotShown) {
    struct Case {
        const char* settings;
        bool facebook;
        bool twitter;
    };
    // The second case sets its address with a dotted key instead of a [social] section. Neither
    // case gives one for Facebook.
    for (const Case c : {Case{"", false, false},
                         Case{"social.twitter = \"https://twitter.com/motoflip\"", false, true}}) {
        SCOPED_TRACE(c.settings);
        test::TempDir dir;
        test::GameFlow::Options options{dir.Path()};
        options.settings = c.settings;
        test::GameFlow game(options);
        game.Tap("ButtonSettings");
        auto* events = game.Engine().GetSystem<engine::EventSystem>();
        // A button without an address can't be found at all, as opposed to being there and doing
        // nothing. The caption appears as soon as at least one button does.
        EXPECT_EQ(events->FindElement("ButtonFacebook") != nullptr, c.facebook);
        EXPECT_EQ(events->FindElement("ButtonTwitter") != nullptr, c.twitter);
        EXPECT_EQ(events->FindElement("SocialCaption") != nullptr, c.facebook || c.twitter);
        // Holds for both cases, as neither has this address: tapping an element that isn't shown
        // throws instead of being ignored, so a wrong name in a test can't pass unnoticed.
        EXPECT_THROW(game.Tap("ButtonFacebook"), std::runtime_error);
    }
}

}  // namespace
