/*
 * Colours a road piece from the shop's theme list. Start paints once and then subscribes, so a
 * later theme event repaints through Handler until OnDestroy drops the subscription. Paint looks
 * the theme up afresh on each call.
 */
#include "road/road.h"

#include <cstddef>
#include <string>

#include "common/event_handler_delegate.h"
#include "common/event_manager.h"
#include "engine/app/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "progress/zorvane_utils.h"
#include "shop/shop_manager.h"

void Road::Start() {
    Paint();
    EventManager::Instance().AddEventListener(kThemeEvent,
                                              EventHandlerDelegate::Bind<&Road::Handler>(*this));
}

void Road::OnDestroy() {
    EventManager::Instance().RemoveEventListener(kThemeEvent,
                                                 EventHandlerDelegate::Bind<&Road::Handler>(*this));
}

void Road::Handler(const std::any&) {
    Paint();
}

void Road::Paint() {
    auto* renderer = Object().GetComponent<engine::Renderer>();
    if (!renderer || !ShopManager::Instance) {
        return;
    }
    const auto& colours = ShopManager::Instance->ThemesColor;
    const int theme = Zorvane::Utils::GetCurrTheme();
    // With 5 colours, 0 to 4 pass, while -1 and 5 are logged and leave the renderer's colour as it
    // was. The sign is tested before the cast, which would turn -1 into a huge number.
    if (theme < 0 || static_cast<std::size_t>(theme) >= colours.size()) {
        GetEngine().GetLog().Error("Road: theme " + std::to_string(theme) + " has no colour (" +
                                   std::to_string(colours.size()) + " themes)");
        return;
    }
    renderer->SetColor(colours[static_cast<std::size_t>(theme)]);
}
