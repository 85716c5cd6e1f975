#pragma once
// A headless engine with the UI and tweens, a canvas named "Canvas", and the log facade writing
// to the engine log (so its error lines can be read back with a LogCapture).

#include <memory>

#include <gtest/gtest.h>

#include "diagnostics/log.h"
#include "diagnostics/log_helper.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_node.h"
#include "tests/support/test_engine.h"

namespace test {

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        host->AddSystem(std::make_unique<engine::TweenSystem>(*host));
        host->AddSystem(std::make_unique<engine::EventSystem>(*host));
        Utility::Log::SetLogHelper(std::make_shared<Utility::LogHelper>());
    }
    ~UiTest() override { Utility::Log::SetLogHelper(nullptr); }

    /// A UI element under `parent` at `position` (anchored, centre pivot), 100 x 100.
    engine::RectNode& Element(const char* name, engine::SceneObject& parent,
                              engine::Vec2 position = {}) {
        auto& rect = host.World()
                         .CreateObject(name, &parent.GetTransform())
                         .AddComponent<engine::RectNode>();
        rect.SetAnchoredPosition(position);
        return rect;
    }

    TestEngine host;
    Utility::Log::Binding binding = Utility::Log::Bind(host->GetLog());
    engine::SceneObject& canvas = [this]() -> engine::SceneObject& {
        engine::SceneObject& object = host.World().CreateObject("Canvas");
        object.AddComponent<engine::Canvas>();
        return object;
    }();
};

}  // namespace test
