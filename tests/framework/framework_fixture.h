#pragma once
// A headless engine with tweens and UI events, the protected preferences bound to its store, a
// click sound that counts into the journal, and helpers to build dialogs and buttons the way a
// scene does: a dialog is a full-screen root with a panel group, a shade, a card and its buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"
#include "framework/button_sound.h"
#include "framework/dialog_stack.h"
#include "framework/protected_prefs.h"
#include "framework/yes_no_dialog.h"
#include "tests/support/test_engine.h"

namespace test {

/// Writes "click" into the journal for every default button click.
class CountingClick : public engine::Component, public framework::ButtonClickSound {
public:
    explicit CountingClick(std::vector<std::string>& journal) : journal_(journal) {}
    void PlayButtonClick() override { journal_.push_back("click"); }

private:
    std::vector<std::string>& journal_;
};

class FrameworkTest : public ::testing::Test {
protected:
    FrameworkTest() {
        engine_->AddSystem(std::make_unique<engine::TweenSystem>(*engine_));
        engine_->AddSystem(std::make_unique<engine::EventSystem>(*engine_));
        engine::SceneObject& sounds = World().CreateObject("SoundsManager");
        sounds.SetTag(framework::kSoundsManagerTag);
        sounds.AddComponent<CountingClick>(journal_);
        canvas_.AddComponent<engine::Canvas>();
    }
    ~FrameworkTest() override { engine_->Shutdown(); }

    engine::World& World() { return engine_.World(); }

    engine::SceneObject& Element(const std::string& name, engine::SceneObject& parent,
                                 engine::Vec2 centre, engine::Vec2 size) {
        engine::SceneObject& object = World().CreateObject(name, &parent.GetTransform());
        auto& rect = object.AddComponent<engine::RectNode>();
        rect.SetAnchoredPosition(centre);
        rect.SetSizeDelta(size);
        return object;
    }
    engine::Button& MakeButton(const std::string& name, engine::SceneObject& parent,
                               engine::Vec2 centre = {}, engine::Vec2 size = {200, 100}) {
        engine::SceneObject& object = Element(name, parent, centre, size);
        object.AddComponent<engine::Image>();
        return object.AddComponent<engine::Button>();
    }

    /// A dialog of type T named `name`: root, shade, card and, for yes/no dialogs, buttons
    /// "<name>Yes" and "<name>No" (left and right on the card).
    template <typename T>
    T& MakeDialog(const std::string& name) {
        engine::SceneObject& root = World().CreateObject(name, &canvas_.GetTransform());
        auto& rect = root.AddComponent<engine::RectNode>();
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        root.AddComponent<engine::PanelGroup>();
        T& dialog = root.AddComponent<T>();
        engine::SceneObject& shade = Element(name + "Shade", root, {0, 0}, {1080, 1920});
        dialog.shade = &shade.AddComponent<engine::Image>();
        dialog.shade->SetColor({0, 0, 0, 0.6f});
        engine::SceneObject& card = Element(name + "Card", root, {0, 100}, {800, 600});
        dialog.card = &card.Get<engine::RectNode>();
        if constexpr (std::is_base_of_v<framework::YesNoDialog, T>) {
            dialog.yesButton = &MakeButton(name + "Yes", card, {-200, 0});
            dialog.noButton = &MakeButton(name + "No", card, {200, 0});
        }
        return dialog;
    }

    void Tap(const std::string& name) {
        engine::FrameInput press;
        press.taps.push_back(name);
        engine_.Frame(press);
        engine::FrameInput release;
        release.events.push_back({engine::InputEvent::Type::PointerUp, std::nullopt});
        engine_.Frame(release);
    }
    /// Frames until every dialog animation has run its course.
    void Settle() { engine_.Frames(30); }
    int Clicks() const {
        return static_cast<int>(std::count(journal_.begin(), journal_.end(), "click"));
    }

    TestEngine engine_;
    LogCapture log_{engine_->GetLog()};
    framework::ProtectedPrefs::Binding prefs_ =
        framework::ProtectedPrefs::Bind(engine_->GetPrefs(), engine_->GetLog());
    std::vector<std::string> journal_;
    engine::SceneObject& canvas_ = World().CreateObject("DialogCanvas");
};

}  // namespace test
