#pragma once
// The start-up scene (build index 0), the first one a launch loads: the start-up object FirstIn
// (login, banner, the channel's policy texts), the developer switches (all off) and the start
// screen on the canvas "Canvas": the title, "ButtonPlay" (loads the game scene), the
// buttons "PrivacyPolicyButton", "UserAgreementButton", "EmailButton" (channels with a contact
// panel) and "BtnSetting" (the channel's settings panel), over the compliance panels and the
// dialogs of the scene. FirstIn and the SDK manager outlive the scene.

namespace engine {
class World;
}

namespace content {

inline constexpr int kStartSceneIndex = 0;

void BuildStartScene(engine::World& world);

}  // namespace content
