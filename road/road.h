#pragma once
// A road piece that wears the selected road theme: at start and whenever the shop announces a new
// theme (the event "Theme" of EventManager::Instance()), it sets the colour of the renderer on its
// own scene object (the glowing line, or a fill's sprite, whose pixels then tint it) to
// ShopManager::Instance->ThemesColor[current theme]. A piece without a renderer, or a scene
// without a shop, is left as it is. The listener is registered from Start until OnDestroy.

#include <any>

#include "engine/scene/behaviour.h"

class Road : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

    /// The "Theme" listener: repaints; the theme index it carries is not needed.
    void Handler(const std::any& param);

private:
    void Paint();
};
