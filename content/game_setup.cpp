#include "content/game_setup.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "bridge/desktop_channel.h"
#include "content/chunk_loader.h"
#include "content/game_report.h"
#include "content/game_scene.h"
#include "content/riding_behaviours.h"
#include "content/sound_bank.h"
#include "content/start_scene.h"
#include "engine/app/engine.h"
#include "engine/app/settings.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"

namespace content {

namespace {

/// A host name (dot-separated labels of letters, digits and inner hyphens) or an IPv4 or IPv6
/// address: nothing that could bring a port, a path or a query of its own into the address.
bool IsHostNameOrAddress(const std::string& host) {
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1 || inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        return true;
    }
    if (host.empty() || host.size() > 253) {
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(host.find('.', start), host.size());
        const std::string_view label(host.data() + start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-' ||
            !std::all_of(label.begin(), label.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
            })) {
            return false;
        }
        if (end == host.size()) {
            return true;
        }
        start = end + 1;
    }
}

GameController::LoginServer LoginServerFrom(const engine::Settings& settings) {
    GameController::LoginServer server;
    server.host = settings.GetString("server.host").value_or("");
    if (!server.host.empty() && !IsHostNameOrAddress(server.host)) {
        throw engine::SettingsError(settings.Source() +
                                    ": server.host must be a host name or an IP address, not \"" +
                                    server.host + "\"");
    }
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
    // Made on the renderer's worker while the start screen stands, not in the game's first frame.
    if (auto* render = engine.GetSystem<engine::RenderSystem>()) {
        render->PrepareWorldSprites(game.road.sprites, kCameraSize);
    }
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
