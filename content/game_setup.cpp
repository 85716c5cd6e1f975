#include "content/game_setup.h"

#include "bridge/desktop_channel.h"
#include "content/chunk_loader.h"
#include "content/game_report.h"
#include "content/game_scene.h"
#include "content/riding_behaviours.h"
#include "content/sound_bank.h"
#include "content/start_scene.h"
#include "engine/app/engine.h"
#include "engine/app/settings.h"
#include "engine/scene/world.h"

namespace content {

namespace {

GameController::LoginServer LoginServerFrom(const engine::Settings& settings) {
    GameController::LoginServer server;
    server.host = settings.GetString("server.host").value_or("");
    server.userName = settings.GetString("server.user").value_or("");
    server.password = settings.GetString("server.password").value_or("");
    return server;
}

}  // namespace

GameSetup::GameSetup(engine::Engine& engine, const engine::Settings& settings,
                     Utility::DiagnosticsRequest diagnostics)
    : logBinding_(Utility::Log::Bind(engine.GetLog())),
      prefsBinding_(framework::ProtectedPrefs::Bind(engine.GetPrefs(), engine.GetLog())) {
    bridge::InstallDesktopBridge(engine, settings);
    RegisterRidingBehaviours();
    GameSceneOptions game;
    game.sounds = std::make_shared<SoundBank>();  // rendered while the start screen stands
    game.road = LoadRoadTemplates(engine.GetApplication().ContentPath() / "chunks");
    game.loginServer = LoginServerFrom(settings);
    game.facebookLink = settings.GetString("social.facebook").value_or("");
    game.twitterLink = settings.GetString("social.twitter").value_or("");

    engine::World& world = engine.GetWorld();
    diagnostics = Utility::DiagnosticsRequest::WithBuildDefaults(diagnostics);
    world.RegisterScene(
        kGameSceneIndex, "Game", [game = std::move(game), diagnostics](engine::World& w) {
            BuildGameScene(w, game);
            if (diagnostics.Any()) {  // after the game controller
                w.CreateObject("Diagnostics").AddComponent<Utility::DiagnosticsStarter>().request =
                    diagnostics;
            }
        });
    world.RegisterScene(kStartSceneIndex, "Start", BuildStartScene);
    world.LoadScene(kStartSceneIndex);
    AddGameReport(engine);
}

GameSetup::~GameSetup() = default;

}  // namespace content
