#pragma once
// Tells the player that progress is not being saved right now: when the preference store starts
// keeping writes its file did not take (another program holds the database, the disk is full),
// the game's floating prompt shows "进度暂时无法保存" once over the middle of the screen; once the
// writes have landed, a later problem is told again. The engine retries the writes by itself. A
// behaviour on the game controller's object; main thread only.

#include "engine/scene/behaviour.h"

class SaveProblemNotice : public engine::Behaviour {
public:
    static constexpr const char* kNotSaving = "进度暂时无法保存";

    void Update() override;

private:
    bool told_ = false;
};
