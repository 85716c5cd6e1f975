#pragma once
// A scene behaviour that makes itself reachable through the static `instance` when it is created
// (and clears it when it goes). It holds nothing else. Main thread only.

#include "engine/scene/behaviour.h"

class JsonManager : public engine::Behaviour {
public:
    static inline JsonManager* instance = nullptr;

    ~JsonManager() override;
    void Awake() override;
};
