/*
 * Converts between world units, the canvas and target pixels, and picks the camera to draw with.
 * The mappings read the object's transform and size_ afresh on each call, so SetSize must keep
 * size_ positive, as WorldToCanvas divides by it.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <string>

#include "engine/app/engine.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"

namespace engine {

// Searches on each call, so switching off the current camera's object hands over to the next
// active one; null when there is none.
Camera* Camera::Main(const World& world) {
    for (const auto& object : world.Objects()) {
        if (auto* camera = object->GetComponent<Camera>(); camera && object->ActiveInHierarchy()) {
            return camera;
        }
    }
    return nullptr;
}

void Camera::SetSize(float halfHeight) {
    if (!(halfHeight > 0.0f) || !std::isfinite(halfHeight)) {
        GetEngine().GetLog().Error("camera \"" + Object().Name() + "\": size " +
                                   std::to_string(halfHeight) +
                                   " is not a positive number; keeping " + std::to_string(size_));
        return;
    }
    size_ = halfHeight;
}

void Camera::SetBackgroundGradient(engine::Color top, engine::Color bottom) {
    top_ = top;
    bottom_ = bottom;
}

Vec2 Camera::WorldToCanvas(Vec2 world) const {
    const Transform& t = GetTransform();
    Vec2 local = Rotate(world - t.Position(), -t.Rotation());
    // At size 5 one world unit is 960 / 5 = 192 canvas units.
    return Vec2{kReferenceWidth / 2.0f, kReferenceHeight / 2.0f} +
           local * (kReferenceHeight / 2.0f / size_);
}

Vec2 Camera::CanvasToWorld(Vec2 canvas) const {
    const Transform& t = GetTransform();
    Vec2 local = (canvas - Vec2{kReferenceWidth / 2.0f, kReferenceHeight / 2.0f}) *
                 (2.0f * size_ / kReferenceHeight);
    return t.Position() + Rotate(local, t.Rotation());
}

PixelTransform Camera::WorldToPixels(const Letterbox& box) const {
    // The mapping is affine, so the images of the origin and the two unit points define it fully;
    // subtracting the origin leaves pure axis vectors.
    Vec2 origin = box.ToPixels(WorldToCanvas({0.0f, 0.0f}));
    return {origin, box.ToPixels(WorldToCanvas({1.0f, 0.0f})) - origin,
            box.ToPixels(WorldToCanvas({0.0f, 1.0f})) - origin};
}

}  // namespace engine
