#pragma once
// Base of the UI elements that draw something (Image, Text): a colour with alpha and whether the
// pointer can hit the element. The panel groups above multiply the alpha when drawing.

#include "engine/scene/math.h"
#include "engine/ui/ui_component.h"

namespace engine {

class Graphic : public UiComponent {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    /// A raycast target stops the pointer: it takes presses for the button, toggle or scroll view
    /// on it or above it, and hides what lies beneath.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

private:
    Color color_;
    bool raycastTarget_;
};

}  // namespace engine
