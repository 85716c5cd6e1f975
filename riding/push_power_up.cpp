/*
 * Trigger-stay events become a force on the body of the tagged bike, whichever collider raised
 * them.
 */
#include "riding/push_power_up.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

void PushPowerUp::Start() {
    Player = GetWorld().FindWithTag("Player");
    powerUpAdded = false;
}

void PushPowerUp::Push() {
    if (!Player) {
        return;
    }
    if (auto* body = Player->GetComponent<engine::Rigidbody>()) {
        // With direction (2, 0) and boostForce 50 the force is (100, 0).
        body->AddForce(direction * boostForce);
    }
}

void PushPowerUp::OnTriggerStay(const engine::Contact&) {
    if (!canDisable) {
        Push();
    } else if (!powerUpAdded) {
        Push();
        powerUpAdded = true;
    }
}
