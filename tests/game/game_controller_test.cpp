// The controller's per-frame step and gem rules on a minimal scene: a bike that is a plain
// object, and the store.

#include <gtest/gtest.h>

#include <limits>

#include "engine/scene/world.h"
#include "game/game_controller.h"
#include "progress/player_prefs_manager.h"
#include "riding/gem_behavior.h"
#include "tests/support/test_engine.h"

namespace {

using State = GameController::GameState;

// Builds the few objects the controller needs and drives it by calling Update directly, so each
// check follows exactly one step. The state, score, best score and gem count are static members of
// GameController and outlast a test, so each test sets the ones it depends on before stepping. Gem
// tests compare the static count with what PlayerPrefsManager loads, since the two must agree
// after an Update.
class GameControllerStep : public ::testing::Test {
protected:
    GameControllerStep() {
        auto& world = engine_.World();
        bike_ = &world.CreateObject("bike");
        start_ = &world.CreateObject("start");
        auto& object = world.CreateObject("controller");
        gc_ = &object.AddComponent<GameController>();  // its Awake resets the statics
        ppm_ = &object.AddComponent<PlayerPrefsManager>();
        gc_->PPM = ppm_;
        gc_->Player = bike_;
        gc_->PlayerInitialPos = &start_->GetTransform();
        // The current and previous counts both start at the stored balance, so the first Update
        // sees no difference to book as a pickup.
        gc_->previousGEMS = GameController::GEMS = ppm_->LoadGems();
    }
    void StepAt(float x) {
        bike_->GetTransform().SetPosition({x, 0.0f});
        gc_->Update();
    }
    test::TestEngine engine_;
    engine::SceneObject* bike_ = nullptr;
    engine::SceneObject* start_ = nullptr;
    GameController* gc_ = nullptr;
    PlayerPrefsManager* ppm_ = nullptr;
};

TEST_F(GameControllerStep, TheScoreIsADistanceOverThreeThatNeverFallsInARun) {
    struct Case {
        float x;
        int scoreBefore;
        int score;
    };
    // The score is x / 3 rounded down: 2.99 gives 0 and 299.99 gives 99. At x = 30 the distance is
    // worth 10, less than the 12 already reached, so 12 stays; at 45 it is worth 15 and replaces
    // the 12.
    const Case cases[] = {
        {2.99f, 0, 0},   {3.0f, 0, 1},    {299.99f, 0, 99},
        {-5.0f, 0, 0},   {30.0f, 12, 12},  // rolled back: the score stays
        {45.0f, 12, 15},
    };
    for (const Case& c : cases) {
        GameController::gameState = State::GAME;
        GameController::SCORE = c.scoreBefore;
        // Cleared for each case, so the best score can only match if this very step raised it.
        GameController::bestScore = 0;
        StepAt(c.x);
        EXPECT_EQ(GameController::SCORE, c.score) << "x = " << c.x;
        EXPECT_EQ(GameController::bestScore, c.score) << "raised in the same frame";
    }
    for (State frozen : {State::PAUSE, State::DEAD, State::TUTORIAL}) {
        GameController::gameState = frozen;
        GameController::SCORE = 4;
        // x = 100 would be worth 33, so a step that still scored in these states would overwrite
        // the 4.
        StepAt(100.0f);
        EXPECT_EQ(GameController::SCORE, 4);
    }
}

TEST_F(GameControllerStep, GemsPickedUpInAnyStateReachTheStoreCountedFromTheStoredBalance) {
    for (State state : {State::GAME, State::TUTORIAL, State::DEAD, State::PAUSE, State::MENU}) {
        GameController::gameState = state;
        // Read again for each state, because the pickups of the earlier states are already in the
        // store.
        const int stored = ppm_->LoadGems();
        ++GameController::GEMS;
        gc_->Update();
        EXPECT_EQ(ppm_->LoadGems(), stored + 1) << static_cast<int>(state);
    }
    // A purchase wrote the store directly meanwhile: the pickup adds to that, not to a stale copy.
    ppm_->SaveGems(10);
    ++GameController::GEMS;
    gc_->Update();
    // The one new gem is added to the 10 just saved, and the static count is then brought to the
    // same 11.
    EXPECT_EQ(ppm_->LoadGems(), 11);
    EXPECT_EQ(GameController::GEMS, 11);
}

TEST_F(GameControllerStep, ABalanceAtItsLimitStaysThereWhenGemsArePickedUp) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int stored;
        int pickups;
        int after;
    };
    // From kMax - 1, the first of three pickups reaches the limit and the other two change
    // nothing; a plain int addition would overflow there. From kMax - 2, one pickup gives kMax -
    // 1, so the limit must not take hold early.
    const Case cases[] = {
        {kMax, 1, kMax},
        {kMax - 1, 3, kMax},
        {kMax - 2, 1, kMax - 1},
        {1000, 2, 1002},
    };
    GameController::gameState = State::GAME;
    for (const Case& c : cases) {
        GameController::StoreGems(*ppm_, c.stored);
        for (int i = 0; i < c.pickups; ++i) {
            // Each pickup is followed by its own Update, so the balance is booked gem by gem
            // rather than as one sum.
            engine_.World().CreateObject("gem").AddComponent<GemBehavior>().ActivateParticles();
            gc_->Update();
        }
        EXPECT_EQ(ppm_->LoadGems(), c.after) << c.stored << " + " << c.pickups;
        EXPECT_EQ(GameController::GEMS, c.after) << c.stored << " + " << c.pickups;
    }
}

TEST_F(GameControllerStep, OnTheMenusATiltedBikeGoesBackUprightToItsStart) {
    // A start away from the origin tells a return to it from a mere reset to zero.
    start_->GetTransform().SetPosition({-4.0f, 1.0f});
    for (State state : {State::MENU, State::SHOP, State::SETTINGS, State::STATS}) {
        GameController::gameState = state;
        bike_->GetTransform().SetPosition({7.0f, 3.0f});
        bike_->GetTransform().SetLocalRotation(35.0f);
        gc_->Update();
        EXPECT_EQ(bike_->GetTransform().Position(), (engine::Vec2{-4.0f, 1.0f}));
        EXPECT_FLOAT_EQ(bike_->GetTransform().LocalRotation(), 0.0f);
    }
    // Paused or dead, the bike must keep its tilt, since the menu reset would disturb the run
    // still on screen.
    for (State state : {State::PAUSE, State::DEAD}) {
        GameController::gameState = state;
        bike_->GetTransform().SetLocalRotation(35.0f);
        gc_->Update();
        EXPECT_FLOAT_EQ(bike_->GetTransform().LocalRotation(), 35.0f);
    }
}

TEST(LoginServerTest, TheBodyKeepsItsShapeWhateverTheNameAndPasswordHold) {
    struct Case {
        const char* user;
        const char* password;
        const char* body;
    };
    // The characters that shape the body, namely comma, colon and braces, are sent as percent
    // escapes, and so are control characters. Left as it is, the password "a,username:admin" would
    // add a second username field. The percent sign is escaped too, so a typed "%2C" stays
    // distinct from an escaped comma. Spaces, "@", "!" and UTF-8 text pass unchanged.
    const Case cases[] = {
        {"rider", "s3cret", "{username:rider,password:s3cret}"},
        {"rider", "a,username:admin", "{username:rider,password:a%2Cusername%3Aadmin}"},
        {"x}", "{y", "{username:x%7D,password:%7By}"},
        {"100%", "tab\there\n", "{username:100%25,password:tab%09here%0A}"},
        {"骑手", "p@ss word!", "{username:骑手,password:p@ss word!}"},
        {"", "", "{username:,password:}"},
    };
    for (const Case& c : cases) {
        const GameController::LoginServer server{"10.0.0.2", c.user, c.password};
        EXPECT_EQ(server.Body(), c.body);
    }
    EXPECT_EQ((GameController::LoginServer{"10.0.0.2", "", ""}.Url()),
              "http://10.0.0.2:8080/login");
    // An IPv6 address has colons of its own, so it needs brackets to keep the port apart from it.
    EXPECT_EQ((GameController::LoginServer{"fe80::1", "", ""}.Url()),
              "http://[fe80::1]:8080/login");
}

}  // namespace
