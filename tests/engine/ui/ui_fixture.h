#pragma once
// A headless engine with an EventSystem and one canvas, and helpers to build UI elements and to
// press, move and release the pointer in canvas units.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "tests/support/test_engine.h"

namespace test {

class UiTest : public ::testing::Test {
protected:
    UiTest()
        : events_(engine_->AddSystem(std::make_unique<engine::EventSystem>(*engine_))),
          canvas_(World().CreateObject("Canvas")) {
        canvas_.AddComponent<engine::Canvas>();
    }

    engine::World& World() { return engine_.World(); }
    engine::Input& GetInput() { return engine_->GetInput(); }

    /// An element pinned to its parent's centre, `centre` away from it.
    engine::SceneObject& Element(const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                                 engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object =
            World().CreateObject(name, &(parent ? *parent : canvas_).GetTransform());
        auto& rect = object.AddComponent<engine::RectNode>();
        rect.SetAnchoredPosition(centre);
        rect.SetSizeDelta(size);
        return object;
    }

    /// A button with an image that counts its clicks in clicks_[name].
    engine::Button& MakeButton(const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                               engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = Element(name, centre, size, parent);
        object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<engine::Button>();
        button.AddClickListener([this, name] { clicks_.push_back(name); });
        return button;
    }

    /// Canvas point of an element's centre-relative offset (the canvas centre is 540, 960).
    static engine::Vec2 At(engine::Vec2 fromCentre) { return engine::Vec2{540, 960} + fromCentre; }

    void Pointer(engine::InputEvent::Type type, std::optional<engine::Vec2> at) {
        engine::FrameInput input;
        input.events.push_back({type, at});
        engine_.Frame(input);
    }
    void Press(engine::Vec2 at) { Pointer(engine::InputEvent::Type::PointerDown, At(at)); }
    void MoveTo(engine::Vec2 at) { Pointer(engine::InputEvent::Type::PointerMove, At(at)); }
    void Release() { Pointer(engine::InputEvent::Type::PointerUp, std::nullopt); }
    void Release(engine::Vec2 at) { Pointer(engine::InputEvent::Type::PointerUp, At(at)); }
    void Tap(engine::Vec2 at) {
        Press(at);
        Release();
    }

    TestEngine engine_;
    engine::EventSystem& events_;
    engine::SceneObject& canvas_;
    std::vector<std::string> clicks_;
};

/// Writes the trigger handlers it receives as "enter:<other tag>" / "exit:<other tag>".
class TriggerJournal : public engine::Behaviour {
public:
    explicit TriggerJournal(std::vector<std::string>& journal) : journal_(journal) {}
    void OnTriggerEnter(const engine::Contact& c) override {
        journal_.push_back("enter:" + c.OtherTag());
    }
    void OnTriggerExit(const engine::Contact& c) override {
        journal_.push_back("exit:" + c.OtherTag());
    }

private:
    std::vector<std::string>& journal_;
};

}  // namespace test
