#include "content/game_scene.h"

#include "audio/game_sounds.h"
#include "audio/settings_controller.h"
#include "audio/sounds_manager.h"
#include "content/bike_art.h"
#include "content/bike_factory.h"
#include "content/button_click_sound.h"
#include "content/game_compliance.h"
#include "content/game_screens.h"
#include "content/road_assembly.h"
#include "content/sound_bank.h"
#include "content/sound_effects.h"
#include "content/themes.h"
#include "engine/app/engine.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_group.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/world.h"
#include "game/canvas_manager.h"
#include "game/funny_facts_controller.h"
#include "game/game_over.h"
#include "game/text_manager.h"
#include "ghost/ghost_race.h"
#include "progress/game_status.h"
#include "progress/player_prefs_manager.h"
#include "progress/save_problem_notice.h"
#include "progress/stats_manager.h"
#include "riding/camera_behavior.h"
#include "riding/player_controller.h"
#include "riding/random_color_setter.h"
#include "road/chunk_manager.h"
#include "shop/shop_manager.h"

namespace content {

namespace {

using engine::Vec2;

/// Where the bike waits on the menu: on Chunk_0, a little left of its centre.
constexpr Vec2 kBikeStart{-4.0f, 1.2f};
/// The camera looks ahead of the bike.
constexpr Vec2 kCameraOffset{1.5f, 1.5f};
/// The background's first colour, before the first death picks one of the table.
constexpr engine::Color kFirstBackground = engine::Color::Hex(0x0017FF);

/// Keeps what a race's start shows ready to draw while a race stands at its end (the bike has
/// crashed, or the race is paused) and in the first frames after: the game-over screen, a new
/// race and the menu show the start at once, and the frame whose camera jumps back there would
/// otherwise rasterise the start's pieces that the race's own textures crowded out. A piece the
/// camera shows is left to it.
class RaceStartSprites : public engine::Behaviour {
public:
    Sprites sprites;

    void Update() override {
        using State = GameStatus::GameState;
        if (GameStatus::gameState == State::DEAD || GameStatus::gameState == State::PAUSE) {
            framesAfter_ = kFramesAfter;
        } else if (framesAfter_ > 0) {
            --framesAfter_;
        } else {
            return;
        }
        if (auto* render = GetEngine().GetSystem<engine::RenderSystem>()) {
            render->PrepareWorldSprites(sprites, kCameraSize);
        }
    }

private:
    /// The pieces a tap lays at the start as it leaves the pause panel are drawn from the frame
    /// after it: until then their sprites are kept.
    static constexpr int kFramesAfter = 3;
    int framesAfter_ = 0;
};

engine::SceneObject& BuildCamera(engine::World& world, engine::SceneObject& bike,
                                 RandomColorSetter& colors) {
    engine::SceneObject& camera = world.CreateObject("Main Camera");
    camera.GetTransform().SetPosition(kBikeStart + kCameraOffset);
    // A plain gradient behind the world, drawn by the camera: no texture to make for it.
    auto& view = camera.AddComponent<engine::Camera>();
    view.SetSize(kCameraSize);
    RandomColorSetter::Paint(view, kFirstBackground);
    camera.AddComponent<CameraBehavior>().Player = &bike;

    colors.Background = &view;
    return camera;
}

/// The music loop under its own container (returned), so the settings can silence it as a group.
engine::SceneObject& BuildMusic(engine::World& world, SoundBank& clips) {
    engine::SceneObject& container = world.CreateObject("MusicContainer");
    container.AddComponent<engine::AudioGroup>();
    engine::SceneObject& music = world.CreateObject("Music", &container.GetTransform());
    auto& source = music.AddComponent<engine::AudioSource>();
    source.SetClip(clips.Clip(GameSound::MusicLoop));
    source.SetVolume(0.6f);
    source.SetLoop(true);
    source.SetPlayOnEnable(true);
    return container;
}

}  // namespace

void BuildGameScene(engine::World& world, const GameSceneOptions& options) {
    if (auto* physics = world.GetEngine().GetSystem<engine::PhysicsSystem>()) {
        physics->SetGravity(kRidingGravity);
    }

    engine::SceneObject& sounds = world.CreateObject("SoundsManager");
    SoundsManager& effects = AddSoundEffects(sounds, *options.sounds);
    sounds.AddComponent<GameButtonClick>();
    engine::SceneObject& music = BuildMusic(world, *options.sounds);

    // The shop's tables come first: the road paints itself from them and the statistics count
    // them.
    engine::SceneObject& shopObject = world.CreateObject("ShopManager");
    auto& shop = shopObject.AddComponent<ShopManager>();
    for (const BikeDesign& design : BikeDesigns()) {
        const BikeSprites sprites = DrawBike(design);
        shop.BikesSprite.push_back({sprites.body, sprites.wheel});
    }
    shop.ThemesColor.assign(kThemeColors.begin(), kThemeColors.end());

    engine::SceneObject& start = world.CreateObject("PlayerInitialPos");
    start.GetTransform().SetPosition(kBikeStart);
    // The shop dresses the bike in the selected bike's sprites once it is enabled.
    const ShopManager::BikeStruct& first = shop.BikesSprite.front();
    engine::SceneObject& bike = world.Instantiate(BikeTemplate({first.BikeBody, first.BikeWheel}));
    bike.GetTransform().SetPosition(kBikeStart);
    shop.Player = &bike;

    engine::SceneObject& controllerObject = world.CreateObject("GameController");
    auto& gc = controllerObject.AddComponent<GameController>();
    auto& tm = controllerObject.AddComponent<TextManager>();
    auto& ppm = controllerObject.AddComponent<PlayerPrefsManager>();
    auto& cm = controllerObject.AddComponent<CanvasManager>();
    auto& facts = controllerObject.AddComponent<FunnyFactsController>();
    auto& colors = controllerObject.AddComponent<RandomColorSetter>();
    auto& stats = controllerObject.AddComponent<StatsManager>();
    controllerObject.AddComponent<SaveProblemNotice>();
    stats.PPM = &ppm;
    stats.Shop = &shop;
    shop.PP = &ppm;

    gc.CameraFollow = &BuildCamera(world, bike, colors).Get<CameraBehavior>();
    ChunkManager& road = BuildRoad(world, options.road, &bike);
    // At the race's density, if the start screen was left before it asked (see game_setup.cpp).
    if (auto* render = world.GetEngine().GetSystem<engine::RenderSystem>()) {
        render->PrepareWorldSprites(options.road.sprites, kCameraSize);
    }
    road.Object().AddComponent<RaceStartSprites>().sprites = options.road.startSprites;

    engine::SceneObject& screensObject = world.CreateObject("Screens");
    auto& gameOver = screensObject.AddComponent<GameOver>();
    GameScreens screens = BuildGameScreens(world, gc, cm, tm, gameOver, facts, shop, stats);

    gc.CM = &cm;
    gc.ChM = &road;
    gc.FFC = &facts;
    gc.gameOver = &gameOver;
    gc.SM = &stats;
    gc.ShopBtn = screens.shopButton;
    gc.shopLight = screens.shopLight;
    gc.shopPoint = screens.shopPoint;
    gc.GemsButton2 = screens.doubleGemsButton;
    gc.PlayerInitialPos = &start.GetTransform();
    gc.loginServer = options.loginServer;
    BuildGameCompliance(world, screens, gc);

    auto& rider = bike.Get<PlayerController>();
    // On the controller's object: the scene of a game without a best race holds nothing of it.
    auto& ghost = controllerObject.AddComponent<GhostRace>();
    ghost.Bike = &bike;
    ghost.FrontWheel = &rider.F_Wheel->GetTransform();
    ghost.RearWheel = &rider.R_Wheel->GetTransform();
    ghost.MakeLeadLabel = screens.makeGhostLeadLabel;
    gc.Ghost = &ghost;
    rider.GC = &gc;
    rider.SM = &stats;
    rider.RCS = &colors;
    rider.T_FlipText = screens.flipText;

    SettingsController& settings = *screens.settings;
    settings.SoundsContainer = &SoundsContainerOf(effects);
    settings.MusicContainer = &music;
    settings.facebookLink = options.facebookLink;
    settings.twitterLink = options.twitterLink;
}

}  // namespace content
