#include "riding/random_color_setter.h"

#include "engine/app/engine.h"
#include "engine/render/sprite_renderer.h"

void RandomColorSetter::Start() {
    Colors = {{0, 23, 255, 255},
              {255, 0, 0, 255},
              {251, 0, 255, 255},
              {0, 255, 213, 255},
              {101, 255, 0, 255}};
}

void RandomColorSetter::BeddelLounDialLbackground() {
    if (Colors.empty()) {
        return;
    }
    const int i = GetEngine().GetRandom().Range(0, static_cast<int>(Colors.size()));
    if (!Background) {
        GetEngine().GetLog().Error("RandomColorSetter: no Background sprite renderer is set");
        return;
    }
    const Color32 c = Colors[static_cast<std::size_t>(i)];
    Background->SetColor({c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
}
