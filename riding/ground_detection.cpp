/*
 * Enter and stay events both try to count the wheel, and an exit takes back only what was counted,
 * so the flag keeps the shared total balanced.
 */
#include "riding/ground_detection.h"

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "progress/game_status.h"
#include "riding/player_controller.h"

void GroundDetection::Start() {
    alreadyGrounded = false;
}

void GroundDetection::CountRoad(const engine::Contact& contact) {
    if (contact.OtherTag() == "Road" && !alreadyGrounded) {
        ++PlayerController::groundedWheels;
        alreadyGrounded = true;
    }
}

void GroundDetection::OnCollisionEnter(const engine::Contact& contact) {
    if (contact.OtherTag() == "Road") {
        CountRoad(contact);
        return;
    }
    if (contact.OtherTag() != "Enemy" || PlayerController::isDead ||
        GameStatus::gameState != GameStatus::GameState::GAME) {
        return;
    }
    GetEngine().GetLog().Info("Dead");
    // The controller may sit above the wheel in the hierarchy, so the search starts at the wheel
    // and climbs until one is found.
    for (engine::Transform* node = &GetTransform(); node; node = node->Parent()) {
        if (auto* bike = node->Object().GetComponent<PlayerController>()) {
            bike->Die();
            return;
        }
    }
}

void GroundDetection::OnCollisionStay(const engine::Contact& contact) {
    // Leaving one road piece while still touching another clears the flag; the next stay event
    // counts the wheel again.
    CountRoad(contact);
}

void GroundDetection::OnCollisionExit(const engine::Contact& contact) {
    if (contact.OtherTag() == "Road" && alreadyGrounded) {
        --PlayerController::groundedWheels;
        alreadyGrounded = false;
    }
}
