// Two tween chains run side by side and both end two seconds after ShowText: the rise (2 s, then
// the prompt parks at (0, 0)) and the fade (to full alpha in 0.5 s, then out in 1.5 s). Both use
// the tween facility's default easing and scaled time.

#include "common/text_prompt.h"

#include "common/scene_object_extension.h"
#include "common/ui_rect_tool.h"
#include "engine/app/engine.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"

namespace {

/// Off the visible canvas until the first message.
constexpr engine::Vec2 kParked{0.0f, -10000.0f};
constexpr float kRise = 200.0f;
constexpr float kRiseSeconds = 2.0f;
constexpr float kFadeInSeconds = 0.5f;
constexpr float kFadeOutSeconds = 1.5f;

}  // namespace

TextPrompt::TextPrompt() {
    Instance = this;
}

TextPrompt::~TextPrompt() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void TextPrompt::Start() {
    SceneObjectExtension::SetAnchorPosition(Object(), kParked);
}

void TextPrompt::ShowText(const engine::Transform* _child, const std::string& _tip) {
    auto* tweens = GetEngine().GetSystem<engine::TweenSystem>();
    auto& rect = Object().Get<engine::RectNode>();
    auto& text = Object().Get<engine::Text>();
    if (!tweens) {
        GetEngine().GetLog().Error("TextPrompt: there is no TweenSystem, so \"" + _tip +
                                   "\" is not shown");
        return;
    }
    tweens->Kill(rect);
    tweens->Kill(text);
    const engine::Transform& over = _child ? *_child : GetTransform();
    text.SetText(_tip);
    const engine::Vec2 p = UiRectTool::MousePointToCanvasPoint(over);
    rect.SetAnchoredPosition(p);
    tweens->Play(engine::Tween::AnchorY(rect, p.y + kRise, kRiseSeconds).OnComplete([&rect] {
        rect.SetAnchoredPosition({0.0f, 0.0f});
    }));
    tweens->Play(engine::Sequence()
                     .Then(engine::Tween::Alpha(text, 1.0f, kFadeInSeconds))
                     .Then(engine::Tween::Alpha(text, 0.0f, kFadeOutSeconds)));
}

engine::Transform& TextPrompt::CreateText(engine::World& world) {
    auto* events = world.GetEngine().GetSystem<engine::EventSystem>();
    engine::SceneObject* canvas = events ? events->FindElement("Canvas") : nullptr;
    if (!canvas) {
        world.GetEngine().GetLog().Error(
            "TextPrompt: there is no element named \"Canvas\"; the prompt is made at the root");
    }
    engine::SceneObject& object =
        world.CreateObject("TextPrompt", canvas ? &canvas->GetTransform() : nullptr);
    auto& rect = object.AddComponent<engine::RectNode>();
    rect.SetSize({200.0f, 40.0f});
    auto& text = object.AddComponent<engine::Text>();
    text.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    text.SetFontSize(30);
    return object.GetTransform();
}
