/*
 * Turns clicks into events on the client event bus. The base Start attaches one click listener,
 * which runs the subclass's Clicked and through it Send, and the base OnDestroy detaches it.
 * EmailButton and BtnSetting do their own work first and then call the base.
 */
#include "sdk/compliance_buttons.h"

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "sdk/client_event_manager.h"

using Corvel::ClientEventType;

void ClientEventButton::Start() {
    auto* button = Object().GetComponent<engine::Button>();
    if (!button) {
        GetEngine().GetLog().Error(Object().Name() + " has no button to click; it opens nothing");
        return;
    }
    button_ = button;
    click_ = button->AddClickListener([this] { Clicked(); });
}

void ClientEventButton::OnDestroy() {
    // Null when Start found no button; nothing was attached then and click_ is still 0.
    if (engine::Button* button = button_.Get()) {
        button->RemoveClickListener(click_);
    }
}

void ClientEventButton::Send() {
    Corvel::EventManager::Instance().DispatchClientEvent(sends_);
}

void EmailButton::Start() {
    Object().SetActive(channelHasEmail);
    ClientEventButton::Start();
}

void EmailButton::OnclickButton() {
    GetEngine().GetLog().Info("点击用户协议按钮");
    Send();
}

void BtnSetting::Start() {
    Corvel::EventManager& bus = Corvel::EventManager::Instance();
    bus.RegisterClientEventListener(ClientEventType::HidenSetingBtn, *this);
    bus.RegisterClientEventListener(ClientEventType::ShowSettingBtn, *this);
    ClientEventButton::Start();
}

void BtnSetting::OnDestroy() {
    Corvel::EventManager& bus = Corvel::EventManager::Instance();
    // The bus keeps plain pointers, so both entries must go before this object does, or a later
    // dispatch would call a destroyed listener.
    bus.UnRegisterClientEventListener(ClientEventType::HidenSetingBtn, *this);
    bus.UnRegisterClientEventListener(ClientEventType::ShowSettingBtn, *this);
    ClientEventButton::OnDestroy();
}

void BtnSetting::OnClientEventHandler(ClientEventType type, std::span<const std::any>) {
    if (type == ClientEventType::ShowSettingBtn) {
        Object().SetActive(true);
    } else if (type == ClientEventType::HidenSetingBtn) {
        Object().SetActive(false);
    }
}
