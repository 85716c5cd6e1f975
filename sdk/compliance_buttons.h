#pragma once
// The buttons that open the compliance panels (compliance_panels.h): each is a behaviour on an
// object with an engine::Button and, when clicked, sends its event on the client event bus with
// no arguments. The click handler is attached at start.
//  - PrivacyPolicyButton: OpenPrivacyPolicyPanel; UserAgreementButton: OpenUserAgreementPanel.
//  - EmailButton: OpenEmailPanel, after the info line "点击用户协议按钮". Only channels with a
//    contact panel (Oppo, Vivo) show it: at start it deactivates its object in other builds.
//  - BtnSetting: OpenSettingPanel. It also listens for HidenSetingBtn and ShowSettingBtn and
//    hides or shows its object on them (staying registered while hidden), until destroyed.
// An object without an engine::Button gets an error line and sends nothing. Main thread only.

#include <any>
#include <span>

#include "engine/scene/behaviour.h"
#include "engine/ui/button.h"
#include "sdk/client_event_listener.h"
#include "sdk/version.h"

class ClientEventButton : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

protected:
    explicit ClientEventButton(Corvel::ClientEventType sends) : sends_(sends) {}
    /// The subclass's click handler.
    virtual void Clicked() = 0;
    /// Sends the button's event.
    void Send();

private:
    Corvel::ClientEventType sends_;
    engine::UiHandle<engine::Button> button_;
    engine::ListenerId click_ = 0;
};

class PrivacyPolicyButton : public ClientEventButton {
public:
    PrivacyPolicyButton() : ClientEventButton(Corvel::ClientEventType::OpenPrivacyPolicyPanel) {}
    void OnClickButton() { Send(); }

protected:
    void Clicked() override { OnClickButton(); }
};

class UserAgreementButton : public ClientEventButton {
public:
    UserAgreementButton() : ClientEventButton(Corvel::ClientEventType::OpenUserAgreementPanel) {}
    void OnclickButton() { Send(); }

protected:
    void Clicked() override { OnclickButton(); }
};

class EmailButton : public ClientEventButton {
public:
    /// Whether the channel has the contact panel: the build's (Oppo, Vivo); tests choose.
    bool channelHasEmail = Version::IsOppo() || Version::IsVivo();

    EmailButton() : ClientEventButton(Corvel::ClientEventType::OpenEmailPanel) {}
    void Start() override;
    void OnclickButton();

protected:
    void Clicked() override { OnclickButton(); }
};

class BtnSetting : public ClientEventButton, public Corvel::IClientEventListener {
public:
    BtnSetting() : ClientEventButton(Corvel::ClientEventType::OpenSettingPanel) {}
    void Start() override;
    void OnDestroy() override;
    void OnClickBtn() { Send(); }
    void OnClientEventHandler(Corvel::ClientEventType type,
                              std::span<const std::any> param) override;

protected:
    void Clicked() override { OnClickBtn(); }
};
