#pragma once
// The start-up object of the first scene: when created it sets the bridge's login and
// initialisation handlers and, when the player is not logged in yet, asks for login, asks for
// a banner 2 seconds of scaled time later and keeps its object across scenes (so the banner
// request outlives a scene change); in every case it then loads the channel's privacy policy and
// user agreement (PrivacyPolicyTool). Main thread only.

#include "engine/scene/behaviour.h"
#include "engine/time/routine.h"

class FirstIn : public engine::Behaviour {
public:
    void Awake() override;

private:
    engine::Routine wait();
};
