#pragma once
// The compliance panels: privacy policy, user agreement, the channel's settings panel and the
// e-mail (contact) panel. Each is a behaviour on its panel's root object, which also carries the
// panel's group, and listens on the client event bus (client_event_manager.h) for the one event
// that opens it; the buttons that send those events (compliance_buttons.h) know nothing of the
// panels.
//  - When its object is created: it registers for its event, sets its group's alpha to 1 and
//    hides itself (deactivates its object), so the object must be active when the scene loads.
//  - On its event it activates its object (an open panel stays open), which runs show(): the
//    info line "show"; for the two text panels, the text from PrivacyPolicyTool goes into the
//    text element, which is made kTextWidth wide and as high as its laid-out lines (the channel's
//    stored height when there is no font to lay them out), and its parent (the scrolled
//    content) that high with a width offset of 0, so the text scrolls to its end and no further;
//    then the close button gets the handler that hides the panel again, in place of the one it was
//    given at the last showing.
//  - The text element and the close button are found by name among the active UI elements at
//    that moment (engine::EventSystem::FindElement); a missing one writes an error line.
//  - It stays registered while hidden and unregisters when destroyed.
// Main thread only.

#include <any>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/ui/button.h"
#include "sdk/client_event_listener.h"

namespace engine {
class SceneObject;
}

class CompliancePanel : public engine::Behaviour, public Corvel::IClientEventListener {
public:
    /// The width of a panel's text element, in UI units.
    static constexpr float kTextWidth = 524.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnClientEventHandler(Corvel::ClientEventType type,
                              std::span<const std::any> param) override;

    /// Fills and wires the panel; runs whenever the panel becomes visible.
    void show();
    /// Hides the panel; it can be opened again.
    void OnClickClose();

protected:
    /// The long text a panel shows: where, and which text and height of PrivacyPolicyTool.
    struct Content {
        const char* element;
        const std::string* text;
        const std::int32_t* height;
    };
    CompliancePanel(Corvel::ClientEventType opensOn, const char* closeButton,
                    std::optional<Content> content = std::nullopt);

private:
    /// The active UI element named `name`, or nullptr with an error line.
    engine::SceneObject* FindElement(const char* name) const;
    void FillContent(const Content& content);
    void WireClose();

    Corvel::ClientEventType opensOn_;
    const char* closeButtonName_;
    std::optional<Content> content_;
    engine::UiHandle<engine::Button> closeButton_;
    engine::ListenerId closeClick_ = 0;
};

class UiCanvas_PrivacyPolicy : public CompliancePanel {
public:
    static constexpr const char* kTextElement = "UserContent_PrivacyPolicy";
    static constexpr const char* kCloseButton = "CloseButton_PrivacyPolicy";
    UiCanvas_PrivacyPolicy();
};

class UiCanvas_UserAgreement : public CompliancePanel {
public:
    static constexpr const char* kTextElement = "UserContent_UserAgreement";
    static constexpr const char* kCloseButton = "CloseButton_UserAgreement";
    UiCanvas_UserAgreement();
};

class UiCanvas_SettingPanel : public CompliancePanel {
public:
    static constexpr const char* kCloseButton = "CloseButton_SettingPanel";
    UiCanvas_SettingPanel();
};

class UiCanvas_EmailPanel : public CompliancePanel {
public:
    static constexpr const char* kCloseButton = "Btn_Close_UserPanel";
    UiCanvas_EmailPanel();
};
