#pragma once
// The central controller of the game scene: it drives the game state, the run's score and the
// best score and the gem counters (the shared GameStatus it derives from), and switches between
// the screens (menu, run, tutorial, shop, settings, statistics, pause, game over). The parts above
// it in the scene (content, the app) reach it through the static Instance; the parts below read
// GameStatus. A behaviour on the controller's scene object, which also carries TextManager and
// PlayerPrefsManager; the host of the diagnostics' life-circle lists. Main thread only (the three
// callback lists may be changed from any thread).

#include <cstdint>
#include <string>

#include "common/life_circle_callbacks.h"
#include "engine/scene/behaviour.h"
#include "engine/time/routine.h"
#include "progress/game_status.h"
#include "progress/user_data.h"
#include "riding/race_listener.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class AdManager;
class CameraBehavior;
class CanvasManager;
class ChunkManager;
class FunnyFactsController;
class GameOver;
class GhostRace;
class PlayerPrefsManager;
class StatsManager;
class TextManager;

class GameController : public engine::Behaviour,
                       public GameStatus,
                       public LifeCircleHost,
                       public RaceListener {
public:
    /// Where the start-up request goes: plain HTTP to port 8080, path "/login". Empty host: no
    /// request. The host is a host name or an IP address (checked where the settings are read).
    /// The password is never written to a log.
    struct LoginServer {
        std::string host;
        std::string userName;
        std::string password;

        /// http://HOST:8080/login, an IPv6 address in brackets.
        std::string Url() const;
        /// {username:USER,password:PASSWORD}: no quotes, no spaces, not JSON. In the name and the
        /// password the characters that shape the text (, : { }), "%" itself and control
        /// characters are sent percent-encoded ("%2C"), so that neither can add a field.
        std::string Body() const;
        /// A name or password as Body sends it.
        static std::string Escaped(const std::string& field);
    };

    static inline GameController* Instance = nullptr;

    // Scene references.
    engine::SceneObject* ShopBtn = nullptr;
    GameOver* gameOver = nullptr;
    engine::SceneObject* EvaluationPanel = nullptr;
    CanvasManager* CM = nullptr;
    ChunkManager* ChM = nullptr;
    FunnyFactsController* FFC = nullptr;
    AdManager* adManager = nullptr;
    StatsManager* SM = nullptr;
    engine::SceneObject* GemsButton2 = nullptr;
    engine::Transform* PlayerInitialPos = nullptr;
    /// The main camera's follower, snapped onto the bike when the bike is put back at its start.
    CameraBehavior* CameraFollow = nullptr;
    engine::SceneObject* shopLight = nullptr;
    engine::SceneObject* shopPoint = nullptr;
    /// Records the races and rides the best one's ghost; optional.
    GhostRace* Ghost = nullptr;
    LoginServer loginServer;

    // Taken at start.
    TextManager* TM = nullptr;
    PlayerPrefsManager* PPM = nullptr;
    engine::SceneObject* Player = nullptr;

    UserData userDatas;
    bool IsEnterGame = false;
    std::int32_t GameCount = 0;

    GameController();
    ~GameController() override;

    /// Every static field of the game back to its launch value: the shared GameStatus and
    /// TutorialStatus, the bike's death flag and wheel count, the statistics' counters. Each new
    /// game scene starts here (the controller's Awake), as a new process does; tests call it
    /// between cases.
    static void ResetGameState();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnApplicationQuit() override;
    engine::Engine& HostEngine() override { return GetEngine(); }

    void SetMenu();
    void BackToMenu();
    void SetGame();
    void SetShop();
    void SetSettings();
    void SetStats();
    /// Stops the world where it stands (time scale 0) and shows the pause panel.
    void SetPause();
    /// Back from the pause panel to the race where it stood.
    void Resume();
    void SetMenuFromPause();
    void Replay();
    void ResetPlayerAndRoad();
    void SetGameOver() override;
    /// A race has ended (the rider died): its best score is stored now, whatever the player
    /// does next.
    void OnRaceEnd() override;
    /// The race that ended last beat the best score it started with.
    bool RecordBeaten() const override { return recordBeaten_; }
    void RefeshShop();
    void SetShopLight(bool isHide);
    void Get2Gems();
    void ShowVideo();
    void ExitApp();

    /// Gems picked up since the last save go to the store, counted from the stored balance (a
    /// purchase may have written it meanwhile); afterwards GEMS equals the stored balance.
    void SyncGems();

private:
    engine::Routine SendGet(std::string _url);
    void Banner();
    void Interstitial();
    /// The double-gems grant: pays once per game-over screen, and only for the result "1"; any
    /// other result tells the player that nothing was earned.
    void GrantDoubleGems(const std::string& result);
    bool BikeTilted() const;
    /// Leaving the pause panel other than by resuming: drops what the stopped race scheduled
    /// and gives time its scale back. Does nothing outside PAUSE.
    void AbandonPausedRace();
    /// The race ends where it stands: whether it beat the best score, and the ghost's part.
    void FinishRace();

    bool rewardPaid_ = true;          // cleared by each game-over screen
    std::int32_t raceStartBest_ = 0;  // the best score when the race began
    bool recordBeaten_ = false;
    float pausedTimeScale_ = 1.0f;  // the time scale the pause stopped
};
