/*
 * Creates named scene objects for the interface and returns the component or object a caller goes
 * on to adjust. Element is the common step that makes an object with a placed rectangle; Panel,
 * Label, Picture, Button and Box build on it, and Fill reshapes a Panel. Screen sets up its own
 * stretched rectangle, since Element can only place fixed sizes. Presses matter throughout: panels
 * and pictures let them through, and a new screen ignores them until it is shown.
 */
#include "content/ui_kit.h"

#include "common/text_prompt.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"
#include "framework/button_sound.h"

namespace content {

engine::SceneObject& UiKit::Canvas(const std::string& name, int sortOrder) {
    engine::SceneObject& root = world_.CreateObject(name);
    root.AddComponent<engine::Canvas>().SetSortOrder(sortOrder);
    return root;
}

// The anchor point serves as both minimum and maximum anchor, so the size is absolute and doesn't
// follow the parent. The position is the offset from that point to the element's pivot: with
// kTopLeft, {40, -180} puts the element's top left corner 40 right of and 180 below the parent's.
engine::SceneObject& UiKit::Element(engine::SceneObject& parent, const std::string& name,
                                    engine::Vec2 position, engine::Vec2 size, Anchor anchor) {
    engine::SceneObject& object = world_.CreateObject(name, &parent.GetTransform());
    auto& rect = object.AddComponent<engine::RectNode>();
    rect.SetAnchors(anchor.point, anchor.point);
    rect.SetPivot(anchor.pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSize(size);
    return object;
}

engine::PanelGroup& UiKit::Screen(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& object = world_.CreateObject(name, &parent.GetTransform());
    auto& rect = object.AddComponent<engine::RectNode>();
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    auto& group = object.AddComponent<engine::PanelGroup>();
    // All three settings are needed to hide a screen: with the alpha alone at zero, an invisible
    // screen could still take presses meant for the one on show.
    group.SetAlpha(0.0f);
    group.SetInteractable(false);
    group.SetBlocksInput(false);
    return group;
}

engine::SceneObject& UiKit::Box(engine::SceneObject& parent, const std::string& name,
                                engine::Vec2 position, engine::Vec2 size, Anchor anchor) {
    return Element(parent, name, position, size, anchor);
}

engine::Image& UiKit::Panel(engine::SceneObject& parent, const std::string& name,
                            engine::Vec2 position, engine::Vec2 size, engine::Color color,
                            float cornerRadius, Anchor anchor) {
    auto& image = Element(parent, name, position, size, anchor).AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetCornerRadius(cornerRadius);
    // Decoration must not swallow presses meant for a button behind it. A shade that should stop
    // them turns this on again, as BuildHelperPanel does.
    image.SetRaycastTarget(false);
    return image;
}

engine::Image& UiKit::Fill(engine::SceneObject& parent, const std::string& name,
                           engine::Color color) {
    engine::Image& image = Panel(parent, name, {0.0f, 0.0f}, {0.0f, 0.0f}, color, 0.0f);
    auto& rect = image.Object().Get<engine::RectNode>();
    // Replaces the centre anchors and zero size that Panel set. With the anchors in opposite
    // corners, the size delta is the difference from the parent's size, so zero means an exact
    // fit.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return image;
}

engine::Text& UiKit::Label(engine::SceneObject& parent, const std::string& name,
                           const std::string& text, engine::Vec2 position, int fontSize,
                           engine::Color color, Anchor anchor, engine::Vec2 size,
                           engine::TextAlign align) {
    if (size.y <= 0.0f) {
        // The default size has no height, so one line's worth is derived from the font: size 90
        // gives 135. A caller with several lines passes its own height.
        size.y = fontSize * 1.5f;
    }
    auto& label = Element(parent, name, position, size, anchor).AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(align);
    label.SetVerticalAlignment(engine::TextVerticalAlign::Middle);
    return label;
}

engine::Image& UiKit::Picture(engine::SceneObject& parent, const std::string& name,
                              std::shared_ptr<const engine::Sprite> sprite, engine::Vec2 position,
                              engine::Vec2 size, Anchor anchor) {
    auto& image = Element(parent, name, position, size, anchor).AddComponent<engine::Image>();
    image.SetSprite(std::move(sprite));
    image.SetRaycastTarget(false);
    return image;
}

engine::Button& UiKit::Button(engine::SceneObject& parent, const std::string& name,
                              const std::string& label, engine::Vec2 position, engine::Vec2 size,
                              engine::Color face, std::function<void()> onClick, Anchor anchor,
                              int fontSize) {
    engine::SceneObject& object = Element(parent, name, position, size, anchor);
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(face);
    // Half the height makes the short ends semicircles: 70 for a 140 high button, and a full
    // circle for a square one.
    image.SetCornerRadius(size.y * 0.5f);
    auto& button = object.AddComponent<engine::Button>();
    button.AddClickListener(std::move(onClick));
    // Every button plays the template's default click. After the button's own work, so that
    // the switch that turns the sound on is heard.
    button.AddClickListener([&world = world_] { framework::PlayButtonSound(world); });
    // An empty label leaves the face without a text child. Otherwise the child is found as, for
    // example, "BtnHelpLabel".
    if (!label.empty()) {
        Label(object, name + "Label", label, {0.0f, 0.0f}, fontSize, palette::kInk, kCentre,
              {size.x, size.y});
    }
    return button;
}

::TextPrompt& UiKit::Prompt(engine::Color color) {
    engine::SceneObject& prompt = ::TextPrompt::CreateText(world_).Object();
    prompt.GetComponent<engine::RectNode>()->SetSize({800.0f, 110.0f});
    auto& text = *prompt.GetComponent<engine::Text>();
    text.SetFontSize(68);
    // Keeps the hue but starts invisible, so nothing shows before the prompt is used.
    text.SetColor(color.WithAlpha(0.0f));
    text.SetAlignment(engine::TextAlign::Center);
    text.SetVerticalAlignment(engine::TextVerticalAlign::Middle);
    return prompt.AddComponent<::TextPrompt>();
}

}  // namespace content
