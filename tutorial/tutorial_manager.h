#pragma once
// The first-launch tutorial: a guided run that stands still at the road's markers until the
// player presses, showing how to drive, then how to flip, then congratulating; the last press
// fades the screen to black, ends the run as a death (so the ordinary game-over screen follows)
// and fades back in. The game controller enters it, the bike controller advances the phase at
// the markers. A behaviour on the tutorial screen; the text, the black image and the bike are
// scene references, not owned. Main thread only.

#include <cstdint>
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/time/routine.h"
#include "progress/game_status.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class PlayerController;

/// Its phase is the shared TutorialStatus, which the bike controller advances at the markers.
class TutorialManager : public engine::Behaviour, public TutorialStatus {
public:
    /// The bike controller on the object tagged "Player", taken at start.
    PlayerController* PC = nullptr;
    /// The instruction line.
    engine::Text* T_Tuto = nullptr;
    /// Full-screen image whose alpha the fade moves; its red, green and blue stay.
    engine::Image* BlackScreen = nullptr;

    /// Takes the bike, writes the first instruction and makes the black image transparent.
    void Start() override;
    /// While the game state is TUTORIAL: a press resumes the frozen scene; the FLIP and END
    /// phases write their line every frame, and a press in END starts the fade.
    void Update() override;

    void SetTutoText(const std::string& text);
    /// The fade, one alpha step per fixed step: to black in 44 steps (the rider dies at the 7th,
    /// once), black for 2 s of scaled time, back to transparent in 44 steps. Several copies may
    /// run; they step the same alpha.
    engine::Routine LerpBlackScreen();

private:
    void SetBlackAlpha(float alpha);
};
