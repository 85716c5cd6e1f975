#pragma once
// The compliance layer of a scene: the privacy-policy and user-agreement panels (their long texts
// scroll up and down) and, for the start screen, the channel's settings panel and the contact
// panel (opened only in the channels that have one), all on a canvas of their own above the
// scene's screens. The panels open on their events on the client event bus
// (sdk/compliance_panels.h), so the buttons that open them may sit anywhere. Element names are
// the ones sdk/compliance_panels.h gives, plus "Viewport_<panel>" and "Content_<panel>" for the
// scrolling area of a text panel.

#include <string>

#include "content/ui_kit.h"
#include "engine/scene/math.h"

namespace engine {
class Button;
class SceneObject;
class World;
}  // namespace engine

namespace framework {
class DialogStack;
}

namespace content {

/// The policy texts in their 524-wide text element: font size and line spacing in its units.
/// The texts are written to fill the channel's area heights at this size.
inline constexpr int kPolicyFontSize = 28;
inline constexpr float kPolicyLineSpacing = 1.4f;
/// The scrolling area draws its content this much larger, so the text reads well on a phone.
inline constexpr float kPolicyScale = 1.5f;
inline constexpr int kComplianceSortOrder = 500;

struct ComplianceLayer {
    /// Above the scene's screens, below its dialogs.
    int sortOrder = kComplianceSortOrder;
    /// With the start screen's settings panel (opened by BtnSetting) and contact panel. The
    /// settings panel opens its rating and "about" dialogs on `dialogs`.
    bool startScreen = false;
    framework::DialogStack* dialogs = nullptr;
};

/// Builds the canvas "ComplianceCanvas" with the panels.
engine::SceneObject& BuildComplianceLayer(engine::World& world, const ComplianceLayer& layer);

/// What a compliance button opens: the privacy policy ("隐私政策"), the user agreement
/// ("用户协议"), the contact panel ("联系我们"; only channels with one show the button) or the
/// channel's settings panel ("设置").
enum class ComplianceButton { PrivacyPolicy, UserAgreement, Email, Setting };

/// A button of the neon look with the behaviour that opens its panel.
engine::Button& AddComplianceButton(UiKit& ui, engine::SceneObject& parent, ComplianceButton kind,
                                    const std::string& name, engine::Vec2 position,
                                    engine::Vec2 size, Anchor anchor = kCentre);

}  // namespace content
