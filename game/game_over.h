#pragma once
// The numbers of the game-over screen: balance, the run's gems, score and best score.

#include "engine/scene/behaviour.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class GameOver : public engine::Behaviour {
public:
    engine::Text* TotalText = nullptr;
    engine::Text* CoinText = nullptr;
    engine::Text* ScoreText = nullptr;
    engine::Text* RecordText = nullptr;
    engine::SceneObject* videoPanel = nullptr;

    /// Shows the numbers, then moves the run's gems into CurrentCoin.
    void UpdateNum();
    void Close();
};
