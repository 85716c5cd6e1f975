#pragma once
// Builds the game's UI elements in its neon look: panels, labels, images and buttons with a
// rounded, glowing face. Every element is a named scene object, so scripts can `tap` buttons by
// name and tests can read texts by name. Positions are canvas reference units (1080 x 1920,
// origin bottom left); an element is placed by its centre relative to its parent's centre unless
// an anchor is given.

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/math.h"
#include "engine/ui/text.h"

class TextPrompt;

namespace engine {
class Button;
class Image;
class PanelGroup;
class SceneObject;
class Sprite;
class World;
}  // namespace engine

namespace content {

/// Colours of the interface.
namespace palette {
inline constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kInk = engine::Color::Hex(0x14102A);
inline constexpr engine::Color kShade = engine::Color::Hex(0x0B0820, 0.72f);
inline constexpr engine::Color kGold = engine::Color::Hex(0xFFD23F);
inline constexpr engine::Color kPink = engine::Color::Hex(0xFF3CAC);
inline constexpr engine::Color kCyan = engine::Color::Hex(0x2BF0FF);
inline constexpr engine::Color kLime = engine::Color::Hex(0x8CFF3F);
inline constexpr engine::Color kViolet = engine::Color::Hex(0x8E5CFF);
}  // namespace palette

struct Anchor {
    engine::Vec2 point{0.5f, 0.5f};  ///< where in the parent (0..1)
    engine::Vec2 pivot{0.5f, 0.5f};  ///< which point of the element sits there
};
inline constexpr Anchor kCentre{};
inline constexpr Anchor kTop{{0.5f, 1.0f}, {0.5f, 1.0f}};
inline constexpr Anchor kBottom{{0.5f, 0.0f}, {0.5f, 0.0f}};
inline constexpr Anchor kTopLeft{{0.0f, 1.0f}, {0.0f, 1.0f}};
inline constexpr Anchor kTopRight{{1.0f, 1.0f}, {1.0f, 1.0f}};

class UiKit {
public:
    explicit UiKit(engine::World& world) : world_(world) {}

    /// A canvas root with the given sort order.
    engine::SceneObject& Canvas(const std::string& name, int sortOrder = 0);
    /// A full-size panel group under parent, hidden until a screen switch shows it.
    engine::PanelGroup& Screen(engine::SceneObject& parent, const std::string& name);
    /// A plain container rectangle.
    engine::SceneObject& Box(engine::SceneObject& parent, const std::string& name,
                             engine::Vec2 position, engine::Vec2 size, Anchor anchor = kCentre);
    /// A square-cornered panel that fills its parent whatever the parent's size: the shades and
    /// backgrounds of whole screens, which must reach the screen's edges however wide the
    /// canvas is.
    engine::Image& Fill(engine::SceneObject& parent, const std::string& name, engine::Color color);
    engine::Image& Panel(engine::SceneObject& parent, const std::string& name,
                         engine::Vec2 position, engine::Vec2 size, engine::Color color,
                         float cornerRadius = 36.0f, Anchor anchor = kCentre);
    engine::Text& Label(engine::SceneObject& parent, const std::string& name,
                        const std::string& text, engine::Vec2 position, int fontSize,
                        engine::Color color = palette::kWhite, Anchor anchor = kCentre,
                        engine::Vec2 size = {900.0f, 0.0f},
                        engine::TextAlign align = engine::TextAlign::Center);
    engine::Image& Picture(engine::SceneObject& parent, const std::string& name,
                           std::shared_ptr<const engine::Sprite> sprite, engine::Vec2 position,
                           engine::Vec2 size, Anchor anchor = kCentre);
    /// A rounded button with a centred label; `onClick` runs on release over it, then the
    /// template's default click plays (framework/button_sound.h).
    engine::Button& Button(engine::SceneObject& parent, const std::string& name,
                           const std::string& label, engine::Vec2 position, engine::Vec2 size,
                           engine::Color face, std::function<void()> onClick,
                           Anchor anchor = kCentre, int fontSize = 64);

    /// The scene's floating prompt (common/text_prompt.h) in `color`, directly under the canvas
    /// named "Canvas": one line of large text, shown over whatever element it is given.
    ::TextPrompt& Prompt(engine::Color color);

private:
    engine::SceneObject& Element(engine::SceneObject& parent, const std::string& name,
                                 engine::Vec2 position, engine::Vec2 size, Anchor anchor);
    engine::World& world_;
};

}  // namespace content
