/*
 * Fits UI images to sprites around the sprite's origin and builds a bike from a body image and two
 * wheel children. ShowBike and TintBike look the wheels up by name on each call and skip one that
 * is not there.
 */
#include "shop/bike_picture.h"

#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"

namespace {

constexpr const char* kWheels[] = {"F_Wheel", "R_Wheel"};

engine::Image* Wheel(const engine::Image& picture, const char* name) {
    engine::Transform* child = picture.GetTransform().FindChild(name);
    // Null covers both a missing child and a child without an Image.
    return child ? child->Object().GetComponent<engine::Image>() : nullptr;
}

}  // namespace

void ShowSprite(engine::Image& image, std::shared_ptr<const engine::Sprite> sprite) {
    if (!sprite) {
        // The rectangle and the children's anchors keep their last values.
        image.SetSprite(nullptr);
        return;
    }
    // Read first, because the move below leaves `sprite` empty.
    const engine::Vec2 origin = sprite->Pivot();
    image.SetSprite(std::move(sprite));
    engine::RectNode& rect = image.GetRect();
    rect.SetPivot(origin);
    image.SetNativeSize();
    for (engine::Transform* child : image.GetTransform().Children()) {
        if (auto* childRect = child->Object().GetComponent<engine::RectNode>()) {
            childRect->SetAnchors(origin, origin);
        }
    }
}

void ShowBike(engine::Image& picture, std::shared_ptr<const engine::Sprite> body,
              const std::shared_ptr<const engine::Sprite>& wheel) {
    ShowSprite(picture, std::move(body));
    for (const char* name : kWheels) {
        if (engine::Image* image = Wheel(picture, name)) {
            // Set on each call, so a picture reused for a bike with a wheel shows its wheel
            // children again.
            image->Object().SetActive(wheel != nullptr);
            ShowSprite(*image, wheel);
        }
    }
}

void TintBike(engine::Image& picture, engine::Color color) {
    picture.SetColor(color);
    for (const char* name : kWheels) {
        if (engine::Image* image = Wheel(picture, name)) {
            image->SetColor(color);
        }
    }
}

std::shared_ptr<const engine::Sprite> WheelOf(const engine::Image& picture) {
    // The front wheel can answer for both, since ShowBike gives the two the same sprite.
    const engine::Image* wheel = Wheel(picture, kWheels[0]);
    return wheel ? wheel->GetSprite() : nullptr;
}
