#pragma once
// The numbers of the game-over screen: balance, the run's gems, score and best score; and, after
// a race that beat the best score, its record badge ("新纪录！") with a burst of sparks.

#include <functional>

#include "engine/scene/behaviour.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class GameOver : public engine::Behaviour {
public:
    /// What the badge says.
    static constexpr const char* kNewRecord = "新纪录！";

    engine::Text* TotalText = nullptr;
    engine::Text* CoinText = nullptr;
    engine::Text* ScoreText = nullptr;
    engine::Text* RecordText = nullptr;
    engine::SceneObject* videoPanel = nullptr;
    /// Builds the record badge on the panel, its sparks replaying each time it is activated. Set
    /// by the scene; called the first time a race beats the best score, so the panel of a game
    /// that never sets a record holds none of it.
    std::function<engine::SceneObject&()> MakeRecordBadge;

    /// Shows the numbers, then moves the run's gems into CurrentCoin.
    void UpdateNum();
    /// Shows the record badge (its sparks starting again) when `beaten`, hides it otherwise.
    void ShowRecord(bool beaten);
    void Close();

private:
    engine::SceneObject* recordBadge_ = nullptr;
};
