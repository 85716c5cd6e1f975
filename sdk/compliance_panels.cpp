/*
 * Runs the panels that open on a client event and close by their own button. Awake registers and
 * hides the panel; the event activates the object, OnEnable calls show, and show fills in the
 * text, if the panel has one, and wires the close button. FillContent and WireClose each log and
 * return when an element is missing, so a failure in the first does not stop the second. The
 * subclasses supply only the event, the element names and the text.
 */
#include "sdk/compliance_panels.h"

#include <string>

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "sdk/client_event_manager.h"
#include "sdk/privacy_policy_tool.h"

using Corvel::ClientEventType;

CompliancePanel::CompliancePanel(ClientEventType opensOn, const char* closeButton,
                                 std::optional<Content> content)
    : opensOn_(opensOn), closeButtonName_(closeButton), content_(content) {}

void CompliancePanel::Awake() {
    Corvel::EventManager::Instance().RegisterClientEventListener(opensOn_, *this);
    if (auto* group = Object().GetComponent<engine::PanelGroup>()) {
        group->SetAlpha(1.0f);
    }
    // Hiding does not cut the panel off from its event: the bus calls its listeners directly,
    // without asking whether their objects are active.
    Object().SetActive(false);
}

void CompliancePanel::OnEnable() {
    show();
}

void CompliancePanel::OnDestroy() {
    Corvel::EventManager::Instance().UnRegisterClientEventListener(opensOn_, *this);
    if (engine::Button* button = closeButton_.Get()) {
        button->RemoveClickListener(closeClick_);
    }
}

void CompliancePanel::OnClientEventHandler(ClientEventType type, std::span<const std::any>) {
    if (type == opensOn_) {
        Object().SetActive(true);
    }
}

void CompliancePanel::show() {
    GetEngine().GetLog().Info("show");
    if (content_) {
        FillContent(*content_);
    }
    WireClose();
}

void CompliancePanel::OnClickClose() {
    Object().SetActive(false);
}

engine::SceneObject* CompliancePanel::FindElement(const char* name) const {
    auto* events = GetEngine().GetSystem<engine::EventSystem>();
    engine::SceneObject* element = events ? events->FindElement(name) : nullptr;
    if (!element) {
        GetEngine().GetLog().Error(Object().Name() + ": no active element named \"" + name +
                                   "\" to show");
    }
    return element;
}

void CompliancePanel::FillContent(const Content& content) {
    engine::SceneObject* element = FindElement(content.element);
    auto* text = element ? element->GetComponent<engine::Text>() : nullptr;
    if (!text) {
        // FindElement has already logged a missing element, so only one that exists but holds no
        // text is reported here.
        if (element) {
            GetEngine().GetLog().Error(Object().Name() + ": \"" + content.element +
                                       "\" holds no text");
        }
        return;
    }
    // The text and height are read through pointers at each showing, so values loaded after the
    // panel was constructed still appear.
    text->SetText(*content.text);
    // The width has to be set before PreferredHeight is asked, because the line breaks, and with
    // them the height, depend on it.
    text->GetRect().SetSize({kTextWidth, static_cast<float>(*content.height)});
    // The text scrolls to its last line and no further: as high as its lines need, when the font
    // tells (without one the channel's height stands).
    const float laidOut = text->PreferredHeight();
    // With a stored height of 2500, a laid-out height of 1800 gives 1800, while a result of 0
    // keeps 2500.
    const float height = laidOut > 0.0f ? laidOut : static_cast<float>(*content.height);
    text->GetRect().SetSize({kTextWidth, height});
    if (engine::Transform* parent = element->GetTransform().Parent()) {
        if (auto* area = parent->Object().GetComponent<engine::RectNode>()) {
            area->SetSizeDelta({0.0f, height});
        }
    }
}

void CompliancePanel::WireClose() {
    engine::SceneObject* element = FindElement(closeButtonName_);
    auto* button = element ? element->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        if (element) {
            GetEngine().GetLog().Error(Object().Name() + ": \"" + closeButtonName_ +
                                       "\" is not a button");
        }
        return;
    }
    // show runs at every opening, so the earlier listener goes first. Otherwise they would pile
    // up, and after three openings one click would call OnClickClose three times.
    if (engine::Button* earlier = closeButton_.Get()) {
        earlier->RemoveClickListener(closeClick_);
    }
    // The button and the listener id are kept as a pair, since the next showing and OnDestroy need
    // both to detach the handler.
    closeButton_ = button;
    closeClick_ = button->AddClickListener([this] { OnClickClose(); });
}

UiCanvas_PrivacyPolicy::UiCanvas_PrivacyPolicy()
    : CompliancePanel(ClientEventType::OpenPrivacyPolicyPanel, kCloseButton,
                      Content{kTextElement, &PrivacyPolicyTool::PrivacyPolicyContent,
                              &PrivacyPolicyTool::PrivacyPolicyHeight}) {}

UiCanvas_UserAgreement::UiCanvas_UserAgreement()
    : CompliancePanel(ClientEventType::OpenUserAgreementPanel, kCloseButton,
                      Content{kTextElement, &PrivacyPolicyTool::UserAgreementContent,
                              &PrivacyPolicyTool::UserAgreementHeight}) {}

UiCanvas_SettingPanel::UiCanvas_SettingPanel()
    : CompliancePanel(ClientEventType::OpenSettingPanel, kCloseButton) {}

UiCanvas_EmailPanel::UiCanvas_EmailPanel()
    : CompliancePanel(ClientEventType::OpenEmailPanel, kCloseButton) {}
