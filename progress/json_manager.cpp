/*
 * The last Awake wins; destroying an older object leaves a newer pointer alone.
 */
#include "progress/json_manager.h"

JsonManager::~JsonManager() {
    if (instance == this) {
        instance = nullptr;
    }
}

void JsonManager::Awake() {
    instance = this;
}
