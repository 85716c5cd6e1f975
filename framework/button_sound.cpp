/*
 * Looks the tagged object up afresh on each call, so no pointer to it is kept between clicks.
 */
#include "framework/button_sound.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace framework {

void PlayButtonSound(engine::World& world) {
    engine::SceneObject* player = world.FindWithTag(kSoundsManagerTag);
    if (auto* click = player ? player->GetComponent<ButtonClickSound>() : nullptr) {
        click->PlayButtonClick();
    }
}

}  // namespace framework
