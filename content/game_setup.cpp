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
#include "engine/scene/behaviour.h"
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

// The road's sprites are made on the renderer's worker twice: first as coarse stand-ins, at a
// fraction of the density the race draws them at, which all come in within the start screen's
// first frames; then at the race's density, once the start screen has stood for a moment, or
// when the game scene is built if that comes first. A game scene built at once draws the
// stand-ins, stretched, until the real ones come in, and rasterises none of them in its frames.
constexpr float kStandInCoarseness = 4.0f;
/// The start screen's frames after which the stand-ins are there (with room to spare).
constexpr int kStandInFrames = 15;

/// Asks for the road's sprites at the race's density once the stand-ins have had their frames.
class RoadSpritesAhead : public engine::Behaviour {
public:
    Sprites sprites;

    void Update() override {
        if (++frames_ == kStandInFrames) {
            if (auto* render = GetEngine().GetSystem<engine::RenderSystem>()) {
                render->PrepareWorldSprites(sprites, kCameraSize);
            }
        }
    }

private:
    int frames_ = 0;
};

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
    auto* render = engine.GetSystem<engine::RenderSystem>();
    const bool drawing = render && render->Drawing();
    if (drawing) {
        render->PrepareWorldSprites(game.road.sprites, kCameraSize * kStandInCoarseness);
    }
    Sprites roadSprites = game.road.sprites;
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
    world.RegisterScene(
        kStartSceneIndex, "Start", [drawing, road = std::move(roadSprites)](engine::World& w) {
            BuildStartScene(w);
            if (drawing) {
                w.CreateObject("RoadSpritesAhead").AddComponent<RoadSpritesAhead>().sprites = road;
            }
        });
    world.LoadScene(kStartSceneIndex);
    AddGameReport(engine);
}

GameSetup::~GameSetup() = default;

}  // namespace content
