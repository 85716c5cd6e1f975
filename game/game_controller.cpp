// The controller keeps one rule for the gem balance: every write goes through SyncGems or
// StoreGems, which count from the stored balance and leave GEMS equal to what they stored; the
// sums stop at the 32-bit limit (SaturatingAdd) rather than wrapping round to a debt. The
// per-frame save runs in every state, so gems picked up in the tutorial or while dying
// reach the store in the frame they were picked up.

#include "game/game_controller.h"

#include <cmath>
#include <vector>

#include "common/text_prompt.h"
#include "engine/app/engine.h"
#include "engine/http/http_client.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/canvas_manager.h"
#include "game/funny_facts_controller.h"
#include "game/game_over.h"
#include "game/login_reply.h"
#include "game/text_manager.h"
#include "ghost/ghost_race.h"
#include "progress/counters.h"
#include "progress/player_prefs_manager.h"
#include "progress/stats_manager.h"
#include "riding/camera_behavior.h"
#include "riding/player_controller.h"
#include "road/chunk_manager.h"
#include "sdk/sdk_manager.h"
#include "sdk/version.h"
#include "shop/shop_manager.h"
#include "tutorial/tutorial_manager.h"

namespace {
// The stored balance from which the shop's light and point are lit; exactly 250 is enough.
constexpr int kShopPrice = 250;
constexpr float kTimeScale = 1.3f;
/// Said over the double-gems button when the video was closed before its end.
constexpr const char* kVideoNotWatched = "视频未看完，没有获得奖励";
}  // namespace

GameController::GameController() {
    ExposeMethod("SetGameOver", [this] { SetGameOver(); });
}

// Clears Instance only while it still points here: if a new scene's controller has already run
// Awake, destroying the old one must not take the new one's pointer away.
GameController::~GameController() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

// GEMS and previousGEMS go to zero together, so SyncGems sees no difference and writes nothing
// before Start loads the balance. Being static, this leaves instance fields such as GameCount
// alone.
void GameController::ResetGameState() {
    gameState = GameState::MENU;
    SCORE = bestScore = GEMS = CURR_GEMS = CurrentCoin = COUNT = previousGEMS = 0;
    TutorialStatus::tutorialPhase = TutorialStatus::tutoPhase::THROTTLE;
    PlayerController::isDead = false;
    PlayerController::groundedWheels = 0;
    StatsManager::unlockedBikes = StatsManager::unlockedThemes = 1;
    StatsManager::racesPlayed = StatsManager::totalScore = StatsManager::averageScore = 0;
    StatsManager::totalGems = StatsManager::totalFlips = 0;
}

void GameController::Awake() {
    Instance = this;
    ResetGameState();
    // Makes the SetMenu call in Start count as the first entry, which shows no banner or
    // interstitial.
    IsEnterGame = false;
}

void GameController::Start() {
    if (EvaluationPanel) {
        EvaluationPanel->SetActive(false);
    }
    TM = Object().GetComponent<TextManager>();
    PPM = Object().GetComponent<PlayerPrefsManager>();
    Player = GetWorld().FindWithTag("Player");
    SCORE = 0;
    bestScore = PPM->LoadBestScore();
    GEMS = PPM->LoadGems();
    // The loaded balance must not look like gems just picked up. With 300 stored and previousGEMS
    // left at 0, the next SyncGems would add 300 again and store 600.
    previousGEMS = GEMS;
    SetMenu();
    if (loginServer.host.empty()) {
        GetEngine().GetLog().Info("no login server is set: the start-up request is not sent");
    } else {
        StartRoutine(SendGet(loginServer.Url()));
    }
    RefeshShop();
}

std::string GameController::LoginServer::Escaped(const std::string& field) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : field) {
        // Plain char may be signed. Without the cast a UTF-8 byte above 0x7f could be negative,
        // pass the test below 0x20 and give a negative index into kHex; with it such bytes are
        // copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == ',' || c == ':' || c == '{' || c == '}' ||
            c == '%') {
            // The high four bits give the first digit, the low four the second: ',' is 0x2C, so 2
            // and 12 give "%2C".
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

std::string GameController::LoginServer::Url() const {
    const bool ipv6 = host.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + host + "]" : host) + ":8080/login";
}

std::string GameController::LoginServer::Body() const {
    // Not JSON: the server expects exactly this form.
    return "{username:" + Escaped(userName) + ",password:" + Escaped(password) + "}";
}

// A coroutine that outlives the call in Start, so it takes the URL by value: a reference to the
// temporary from Url() would dangle after the first suspension.
engine::Routine GameController::SendGet(std::string _url) {
    auto* http = GetEngine().GetSystem<engine::HttpClient>();
    if (!http) {
        GetEngine().GetLog().Error("start-up request: no HTTP client");
        co_return;
    }
    auto request = http->Post(_url, loginServer.Body(), "text/plain");
    co_await engine::WaitForResponse(request);
    // The password is passed as set and as sent, since an echo may hold either: "a,b" travels as
    // "a%2Cb", which a search for the plain form would miss.
    LogLoginReply(*request, {loginServer.password, LoginServer::Escaped(loginServer.password)},
                  GetEngine().GetLog());
}

void GameController::Banner() {
    SDKManager::Instance(GetWorld()).ShowBanner("0");
}
void GameController::Interstitial() {
    SDKManager::Instance(GetWorld()).ShowInters();
}

// The first call after Awake skips the ads and sets IsEnterGame; later calls show them. BackToMenu
// shows them without that test.
void GameController::SetMenu() {
    gameState = GameState::MENU;
    CM->SetMenuCG();
    TM->UpdateMenuTexts();
    if (IsEnterGame) {
        Banner();
        Interstitial();
    }
    IsEnterGame = true;
    RefeshShop();
    GetEngine().GetLog().Info("setmenu");
}

void GameController::BackToMenu() {
    gameState = GameState::MENU;
    CM->SetMenuCG();
    TM->UpdateMenuTexts();
    Banner();
    Interstitial();
    IsEnterGame = true;
    RefeshShop();
}

// Starts an ordinary race, or the tutorial while FIRSTLAUNCH is not 1. The flag is written as the
// tutorial begins, not when it ends, so the next call starts a race even if the tutorial was
// broken off.
void GameController::SetGame() {
    auto& prefs = GetEngine().GetPrefs();
    const bool ordinaryRun = prefs.GetInt("FIRSTLAUNCH", 0) == 1;
    if (ordinaryRun) {
        // Whatever came before (the tutorial, a crash, a pause), a race starts at the start of a
        // fresh road: the best race's road when its ghost rides along.
        ChM->plannedChunks = Ghost ? Ghost->StartRace(bestScore) : std::vector<std::int32_t>{};
        ResetPlayerAndRoad();
    }
    Player->Get<PlayerController>().SetKinematic(false);
    // Kept apart because Update raises bestScore along with SCORE during the race: at the end
    // SCORE could no longer exceed bestScore, and no record would be seen.
    raceStartBest_ = bestScore;
    recordBeaten_ = false;
    if (ordinaryRun) {
        gameState = GameState::GAME;
        CM->SetGameCG();
        SCORE = 0;
        GetEngine().GetTime().SetTimeScale(kTimeScale);
    } else {
        prefs.SetInt("FIRSTLAUNCH", 1);
        gameState = GameState::TUTORIAL;
        TutorialManager::tutorialPhase = TutorialManager::tutoPhase::THROTTLE;
        CM->SetTutorialCG();
        GetEngine().GetTime().SetTimeScale(0.0f);
    }
    Banner();
}

void GameController::SetShop() {
    gameState = GameState::SHOP;
    CM->SetShopCG();
    if (ShopManager::Instance) {
        ShopManager::Instance->UpdateItemList();
    }
    SyncGems();
    Banner();
    Interstitial();
}

void GameController::SetSettings() {
    gameState = GameState::SETTINGS;
    CM->SetSettingsCG();
    Banner();
    Interstitial();
}

void GameController::SetStats() {
    gameState = GameState::STATS;
    CM->SetStatsCG();
    Banner();
    Interstitial();
}

void GameController::SetPause() {
    // The world stands still: no physics, no scaled time, no scheduled call comes due.
    engine::Time& time = GetEngine().GetTime();
    // Read before time is stopped, otherwise Resume would restore a scale of 0.
    pausedTimeScale_ = time.TimeScale();
    time.SetTimeScale(0.0f);
    gameState = GameState::PAUSE;
    CM->SetPauseCG();
}

// Outside PAUSE the saved scale may belong to an earlier pause, so a stray call changes neither
// time nor state.
void GameController::Resume() {
    if (gameState != GameState::PAUSE) {
        return;
    }
    GetEngine().GetTime().SetTimeScale(pausedTimeScale_);
    gameState = GameState::GAME;
    CM->SetGameCG();
}

void GameController::AbandonPausedRace() {
    if (gameState != GameState::PAUSE) {
        return;
    }
    // Nothing the stopped race scheduled may land later, in a menu or in the next race.
    Player->Get<PlayerController>().CancelInvoke();
    // Needs the race's SCORE and laid chunks, so it comes before the callers reset the road or
    // SetGame sets SCORE to 0.
    FinishRace();
    GetEngine().GetTime().SetTimeScale(pausedTimeScale_);
}

void GameController::SetMenuFromPause() {
    // Must run while the state is still PAUSE; after the assignment below it would return at once,
    // leaving time stopped and the race unfinished.
    AbandonPausedRace();
    gameState = GameState::MENU;
    CM->SetMenuCG();
    ResetPlayerAndRoad();
    TM->UpdateMenuTexts();
    PPM->SaveBestScore(bestScore);
    SyncGems();
    FFC->NewFunnyFact();
    Banner();
    Interstitial();
}

void GameController::Replay() {
    // Comes before SetGame for two reasons: SetGame changes the state this call tests, and in an
    // ordinary run it sets its own time scale, which the restored one would otherwise overwrite.
    AbandonPausedRace();
    TM->UpdateMenuTexts();
    PPM->SaveBestScore(bestScore);
    SyncGems();
    FFC->NewFunnyFact();
    SetGame();
    Banner();
    GetEngine().GetLog().Info("重玩");
}

// The bike is put back first and the camera snapped last, so that the camera lands on the bike's
// new place and not on where the race stopped.
void GameController::ResetPlayerAndRoad() {
    auto& bike = Player->GetTransform();
    bike.SetPosition(PlayerInitialPos->Position());
    bike.SetLocalRotation(0.0f);
    Player->Get<PlayerController>().Park();
    ChM->ResetRoad();
    if (CameraFollow) {
        CameraFollow->Snap();
    }
}

void GameController::FinishRace() {
    // Reaching the old best again is no record: with 40 at the start, a SCORE of 40 gives false
    // and 41 gives true.
    recordBeaten_ = SCORE > raceStartBest_;
    if (Ghost) {
        Ghost->FinishRace(SCORE, recordBeaten_, ChM->LaidChunks());
    }
}

// FinishRace settles recordBeaten_ here, and SetGameOver later hands it to the badge.
void GameController::OnRaceEnd() {
    FinishRace();
    PPM->SaveBestScore(bestScore);
    SyncGems();
}

void GameController::SetGameOver() {
    CM->SetGameOverCG();
    ++GameCount;
    GetEngine().GetLog().Info("次数" + std::to_string(GameCount) + "  游戏结束！");
    gameOver->videoPanel->SetActive(false);
    // Comes before UpdateNum so that the total on the panel includes the last gems picked up and
    // equals the stored balance.
    SyncGems();
    gameOver->UpdateNum();
    gameOver->ShowRecord(recordBeaten_);
    // Opens the single payout for this screen. UpdateNum has just moved the run's gems into
    // CurrentCoin, the amount GrantDoubleGems pays.
    rewardPaid_ = false;
    ResetPlayerAndRoad();
    if (SDKManager::Instance(GetWorld()).IsVideoFlag()) {
        GemsButton2->SetActive(true);
    }
    Banner();
    Interstitial();
}

// Goes by the stored balance rather than GEMS, so a purchase written straight to the store counts
// at once.
void GameController::RefeshShop() {
    bool affordable = PPM->LoadGems() >= kShopPrice;
    shopLight->SetActive(affordable);
    shopPoint->SetActive(affordable);
}

// Passing true activates both children and false deactivates them; a child that is not found is
// skipped.
void GameController::SetShopLight(bool isHide) {
    for (const char* name : {"Light", "point"}) {
        if (engine::Transform* child = ShopBtn->GetTransform().FindChild(name)) {
            child->Object().SetActive(isHide);
        }
    }
}

// Pays the run's gems a second time. After a run of 30 with 130 stored, the store goes to 160,
// CURR_GEMS becomes 60, and the panel shows 60 for the run and 160 in total.
void GameController::GrantDoubleGems(const std::string& result) {
    if (result != "1") {
        GetEngine().GetLog().Info("rewarded video not watched (" + result + "): no gems granted");
        if (TextPrompt::Instance) {
            TextPrompt::Instance->ShowText(&GemsButton2->GetTransform(), kVideoNotWatched);
        }
        return;
    }
    if (rewardPaid_) {
        GetEngine().GetLog().Info("the double-gems reward of this run was already paid");
        return;
    }
    // Set before anything is paid, so a repeated "1" stops at the test above. That matters because
    // UpdateNum below leaves the doubled amount in CurrentCoin.
    rewardPaid_ = true;
    GemsButton2->SetActive(false);
    // The run's gems are in the balance already: the reward adds them once more, and the panel
    // shows the doubled run and the balance as stored.
    const std::int32_t runGems = CurrentCoin;
    // Saves pending pickups first: StoreGems sets GEMS to what it stored, which would wipe out a
    // difference not yet written.
    SyncGems();
    StoreGems(*PPM, SaturatingAdd(PPM->LoadGems(), runGems));
    CURR_GEMS = SaturatingAdd(runGems, runGems);
    gameOver->UpdateNum();
}

void GameController::Get2Gems() {
    if (Version::IsTest()) {
        GrantDoubleGems("1");
        return;
    }
    // Registered before the video is requested, so that the result finds its handler. A test build
    // skips the video and grants at once.
    SDKManager::SetRewardCallback([this](const std::string& result) { GrantDoubleGems(result); });
    SDKManager::Instance(GetWorld()).ShowReward();
}

// The result is only logged here; unlike Get2Gems, this video pays no gems.
void GameController::ShowVideo() {
    gameOver->videoPanel->SetActive(false);
    if (Version::IsTest()) {
        return;
    }
    SDKManager::SetRewardCallback([this](const std::string& result) {
        GetEngine().GetLog().Info(result == "1" ? "视频显示成功" : "视频显示失败");
    });
    SDKManager::Instance(GetWorld()).ShowReward();
}

void GameController::ExitApp() {
    GetEngine().GetApplication().Quit();
}

// Adds the change since the last save to whatever the store holds now. If previousGEMS is 100,
// GEMS is 103 and a purchase has left 40 in the store, 43 is written. The difference is taken in
// 64 bits, so the subtraction can't overflow.
void GameController::SyncGems() {
    if (GEMS == previousGEMS) {
        return;
    }
    StoreGems(*PPM, SaturatingAdd(PPM->LoadGems(), std::int64_t{GEMS} - previousGEMS));
}

bool GameController::BikeTilted() const {
    // Brings the angle into -180 to 180, so whole turns count as upright: 360 gives 0, while 359
    // gives -1 and counts as tilted.
    float angle = std::remainder(Player->GetTransform().LocalRotation(), 360.0f);
    return std::abs(angle) > 1e-3f;
}

void GameController::Update() {
    onUpdate.Invoke();
    switch (gameState) {
        case GameState::MENU:
        case GameState::SHOP:
        case GameState::SETTINGS:
        case GameState::STATS:
            if (BikeTilted()) {
                Player->GetTransform().SetPosition(PlayerInitialPos->Position());
                Player->GetTransform().SetLocalRotation(0.0f);
            }
            break;
        case GameState::GAME: {
            float x = Player->GetTransform().Position().x;
            // One point for every 3 units of x, fractions dropped: x = 10 gives 3. Below x = 3 the
            // result is under 1 and SCORE stays as it is.
            auto t = static_cast<std::int32_t>(x / 3.0f);
            // A bike that rolls back keeps the score it reached.
            if (t >= 1 && t >= SCORE) {
                SCORE = t;
            }
            // The best score follows the race live, so it is already final when OnRaceEnd or a
            // exit from the pause panel stores it.
            bestScore = std::max(bestScore, SCORE);
            break;
        }
        default:
            break;
    }
    SyncGems();
}

void GameController::OnGUI() {
    onGUI.Invoke();
}
void GameController::OnApplicationQuit() {
    onApplicationQuit.Invoke();
}
