#pragma once
// Lets the template framework's buttons and dialogs click with the game's own sound: put it on
// the scene object tagged "SoundsManager"; it plays that object's SoundsManager button sound.

#include "audio/sounds_manager.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "framework/button_sound.h"

namespace content {

class GameButtonClick : public engine::Component, public framework::ButtonClickSound {
public:
    void PlayButtonClick() override {
        if (auto* sounds = Object().GetComponent<SoundsManager>()) {
            sounds->PlayButtonSound();
        }
    }
};

}  // namespace content
