#pragma once
// The numbers of the menu (score, best score, gem balance) and of the running game (score, gems).

#include "engine/scene/behaviour.h"

namespace engine {
class Text;
}

class TextManager : public engine::Behaviour {
public:
    engine::Text* T_Score_Menu = nullptr;
    engine::Text* T_Best_Menu = nullptr;
    engine::Text* T_Gems_Menu = nullptr;
    engine::Text* T_Score_Game = nullptr;
    engine::Text* T_Gems_Game = nullptr;

    /// Only in a run: the live score and gem count.
    void Update() override;
    /// Shows score and best score, then reloads the gem balance from the store and shows it.
    void UpdateMenuTexts();
    void UpdateShopTexts() {}
};
