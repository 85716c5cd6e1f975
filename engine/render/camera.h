#pragma once
// An orthographic camera: the world pass shows the world around the camera object's position
// (turned with it), `Size` world units above and below the centre, filling the portrait canvas.
// Before the world it paints the background: one colour, or a vertical gradient. The main camera
// is the first camera on an active object, in creation order; other cameras draw nothing.

#include "engine/platform/letterbox.h"
#include "engine/render/pixel_transform.h"
#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace engine {

class World;

class Camera : public Component {
public:
    /// The background when no colour was set, and the world's when there is no camera.
    static constexpr engine::Color kDefaultBackground = engine::Color::Hex(0x2BB3FF);

    static Camera* Main(const World& world);

    /// Half the visible height in world units. A size that is not a positive number is
    /// rejected with an error line in the engine log; the old size stays.
    float Size() const { return size_; }
    void SetSize(float halfHeight);

    /// One background colour.
    void SetBackground(engine::Color color) { top_ = bottom_ = color; }
    /// A vertical gradient from the top of the canvas to its bottom.
    void SetBackgroundGradient(engine::Color top, engine::Color bottom);
    engine::Color BackgroundTop() const { return top_; }
    engine::Color BackgroundBottom() const { return bottom_; }

    /// World point to canvas reference units (1080 x 1920, origin bottom left, y up), and back.
    Vec2 WorldToCanvas(Vec2 world) const;
    Vec2 CanvasToWorld(Vec2 canvas) const;
    /// World units to pixels of a target whose canvas lies at `box`.
    PixelTransform WorldToPixels(const Letterbox& box) const;

private:
    float size_ = 5.0f;
    engine::Color top_ = kDefaultBackground;
    engine::Color bottom_ = kDefaultBackground;
};

}  // namespace engine
