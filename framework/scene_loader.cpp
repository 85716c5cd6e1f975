/*
 * Hands a scene change to the world, either directly or from the completion callback of a tween
 * that darkens a full-screen cover.
 */
#include "framework/scene_loader.h"

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"

namespace framework {

void SceneLoader::LoadScene(engine::World& world, int buildIndex) {
    world.LoadScene(buildIndex);
}

void SceneLoader::LoadSceneWithFader(engine::World& world, int buildIndex) {
    auto* tweens = world.GetEngine().GetSystem<engine::TweenSystem>();
    if (!tweens) {
        LoadScene(world, buildIndex);
        return;
    }
    engine::SceneObject& fader = world.CreateObject("ScreenFader");
    fader.AddComponent<engine::Canvas>().SetSortOrder(kFaderSortOrder);
    engine::SceneObject& cover = world.CreateObject("ScreenFaderCover", &fader.GetTransform());
    auto& rect = cover.AddComponent<engine::RectNode>();
    // Anchors at opposite corners with no extra size stretch the cover over its whole parent
    // canvas.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    cover.AddComponent<engine::PanelGroup>();  // blocks every press while it fades in
    auto& black = cover.AddComponent<engine::Image>();
    // Starts fully transparent, so the tween to alpha 1 shows as a fade.
    black.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    // The callback runs after this function has returned: the index is copied, but the world is
    // held by reference and must outlive the tween.
    tweens->Play(engine::Tween::Alpha(black, 1.0f, kFadeSeconds)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([&world, buildIndex] { world.LoadScene(buildIndex); }),
                 engine::TweenTime::Real);
}

}  // namespace framework
