// The host's own cost per frame: 1,000 behaviours that each do a little work in Update and
// FixedUpdate, on a headless engine with no systems; and the UI toolkit's cost per active
// element, on a headless engine with the event system and a canvas of buttons with labels.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "tests/support/test_engine.h"

namespace {

struct Spinner : engine::Behaviour {
    float angle = 0.0f;
    void Update() override {
        angle += 90.0f * GetEngine().GetTime().DeltaTime();
        GetTransform().SetLocalRotation(angle);
    }
    void FixedUpdate() override { GetTransform().SetLocalPosition({angle * 0.01f, 0.0f}); }
};

void BM_HostFrameWith1000Behaviours(benchmark::State& state) {
    test::TestEngine engine;
    for (int i = 0; i < 1000; ++i) {
        engine.World().CreateObject("spinner").AddComponent<Spinner>();
    }
    engine->GetTime().SetTimeScale(1.3f);
    engine.Frames(1);
    for (auto _ : state) {
        engine.Frames(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HostFrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

/// An element of `size` at `centre` from its parent's centre.
engine::SceneObject& Element(engine::World& world, const std::string& name,
                             engine::SceneObject& parent, engine::Vec2 centre, engine::Vec2 size) {
    engine::SceneObject& object = world.CreateObject(name, &parent.GetTransform());
    auto& rect = object.AddComponent<engine::RectNode>();
    rect.SetAnchoredPosition(centre);
    rect.SetSizeDelta(size);
    return object;
}

/// Frames of a UI of `state.range(0)` active elements beyond a canvas and a panel: buttons with
/// an image and a text label (two elements each) in a grid, under a panel group. A finger plays
/// on it as on a menu: it presses a button, moves over it and lets go, once a second. What
/// changes every frame is `state.range(1)`: kStanding nothing; kMoving one button moves a little,
/// so that button is laid out again; kShowing one label is shown or hidden, so the whole UI is
/// built and laid out again. The cost of an element is the difference of two counts over the
/// difference of elements.
enum UiChange : std::int64_t { kStanding, kMoving, kShowing };
void BM_UiFrame(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const auto change = static_cast<UiChange>(state.range(1));
    test::TestEngine engine;
    engine->AddSystem(std::make_unique<engine::EventSystem>(*engine));
    engine::World& world = engine.World();
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& panel = Element(world, "Panel", canvas, {0, 0}, {1000, 1800});
    panel.AddComponent<engine::PanelGroup>();
    engine::RectNode* mover = nullptr;
    engine::SceneObject* label = nullptr;
    for (int i = 0; i < elements / 2; ++i) {
        const engine::Vec2 centre{-450.0f + 100.0f * static_cast<float>(i % 10),
                                  850.0f - 20.0f * static_cast<float>(i / 10 % 90)};
        engine::SceneObject& button =
            Element(world, "Button" + std::to_string(i), panel, centre, {90, 18});
        button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>();
        label = &Element(world, "Label", button, {0, 0}, {90, 18});
        label->AddComponent<engine::Text>().SetText("按钮");
        mover = &button.Get<engine::RectNode>();
    }
    engine.Frames(2);
    const engine::Vec2 finger{90, 1810};  // over the first button
    std::int64_t frame = 0;
    for (auto _ : state) {
        engine::FrameInput input;
        using Type = engine::InputEvent::Type;
        switch (frame % 60) {
            case 0:
                input.events.push_back({Type::PointerDown, finger});
                break;
            case 30:
                input.events.push_back({Type::PointerUp, finger});
                break;
            default:
                if (frame % 60 < 30) {
                    const float dx = static_cast<float>(frame % 5);
                    input.events.push_back({Type::PointerMove, finger + engine::Vec2{dx, 0}});
                }
        }
        if (change == kMoving && mover) {
            mover->SetAnchoredPosition({static_cast<float>(frame % 7), 0});
        }
        if (change == kShowing && label) {
            label->SetActive(frame % 2 != 0);
        }
        engine.Frame(input);
        ++frame;
    }
    state.counters["elements"] = elements;
}
BENCHMARK(BM_UiFrame)
    ->ArgsProduct({{0, 2000}, {kStanding, kMoving, kShowing}})
    ->ArgNames({"elements", "change"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
