#pragma once
// The tutorial's part of the game canvas: the tutorial screen (the instruction line on its card
// and the full-screen black image of the closing fade, with the TutorialManager that drives
// them) and the help button with its pop-up (HelperPanel), which only the Oppo and Vivo builds
// show. Element names: "T_Tuto", "BlackScreen"; "HelperPanel" with "BtnHelp", "Panel",
// "Panel/Image/BtnReturn".

namespace engine {
class PanelGroup;
class SceneObject;
}  // namespace engine

class HelperPanel;
class TutorialManager;

namespace content {

class UiKit;

/// Fills `screen` (the tutorial's panel group) and adds the TutorialManager to it (returned;
/// owned by the screen's object).
TutorialManager& BuildTutorialScreen(UiKit& ui, engine::PanelGroup& screen);

/// The help button and its pop-up over the whole of `parent` (a screen), with the HelperPanel
/// that shows or removes them (returned; owned by the new "HelperPanel" object).
HelperPanel& BuildHelperPanel(UiKit& ui, engine::SceneObject& parent);

}  // namespace content
