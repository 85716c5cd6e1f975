#pragma once
// The central controller of the game scene: the game state, the run's score and the best score,
// the gem counters, and the switching between the screens (menu, run, tutorial, shop, settings,
// statistics, pause, game over). Every other part reaches it through the static Instance and its
// static fields. A behaviour on the controller's scene object, which also carries TextManager and
// PlayerPrefsManager. Main thread only (the three callback lists may be changed from any thread).

#include <cstdint>
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/time/routine.h"
#include "game/life_circle_callbacks.h"
#include "progress/user_data.h"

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
class PlayerPrefsManager;
class StatsManager;
class TextManager;

class GameController : public engine::Behaviour {
public:
    /// Stored nowhere, but compared by value: keep the numbers.
    enum class GameState : std::int32_t {
        MENU = 0,
        SHOP = 1,
        GAME = 2,
        SETTINGS = 3,
        PAUSE = 4,
        STATS = 5,
        DEAD = 6,
        TUTORIAL = 7,
    };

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
    static inline GameState gameState = GameState::MENU;
    static inline std::int32_t SCORE = 0;
    static inline std::int32_t bestScore = 0;
    static inline std::int32_t GEMS = 0;
    static inline std::int32_t CURR_GEMS = 0;
    static inline std::int32_t CurrentCoin = 0;
    static inline std::int32_t COUNT = 0;

    LifeCircleEvent onApplicationQuit;
    LifeCircleEvent onUpdate;
    LifeCircleEvent onGUI;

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
    LoginServer loginServer;

    // Taken at start.
    TextManager* TM = nullptr;
    PlayerPrefsManager* PPM = nullptr;
    engine::SceneObject* Player = nullptr;

    UserData userDatas;
    std::int32_t previousGEMS = 0;
    bool IsEnterGame = false;
    std::int32_t GameCount = 0;

    GameController();
    ~GameController() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnApplicationQuit() override;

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
    void SetGameOver();
    /// A race has ended (the rider died): its best score is stored now, whatever the player
    /// does next.
    void OnRaceEnd();
    /// The race that ended last beat the best score it started with.
    bool RecordBeaten() const { return recordBeaten_; }
    void RefeshShop();
    void SetShopLight(bool isHide);
    void Get2Gems();
    void ShowVideo();
    void ExitApp();

    /// Gems picked up since the last save go to the store, counted from the stored balance (a
    /// purchase may have written it meanwhile); afterwards GEMS equals the stored balance.
    void SyncGems();
    /// Stores `balance` as the gem balance; afterwards GEMS equals it.
    void StoreGems(std::int32_t balance);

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

    bool rewardPaid_ = true;          // cleared by each game-over screen
    std::int32_t raceStartBest_ = 0;  // the best score when the race began
    bool recordBeaten_ = false;
    float pausedTimeScale_ = 1.0f;  // the time scale the pause stopped
};
