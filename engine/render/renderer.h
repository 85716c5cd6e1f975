#pragma once
// Base of the components that the world pass draws in sorting order (sprites and lines): an
// enabled flag, a sorting order and a colour. Lower orders draw first, equal orders in the order
// the objects were created. Only renderers on active objects are drawn.

#include "engine/render/pixel_transform.h"
#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace engine {

class RenderSystem;
class SpriteBatch;

class Renderer : public Component {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    /// A sprite's tint (multiplied with its pixels), a line's colour; alpha included.
    engine::Color GetColor() const { return color_; }
    void SetColor(engine::Color color) { color_ = color; }

    ~Renderer() override;

protected:
    Renderer() = default;
    /// Joins the engine's render system.
    void OnAttached() override;

private:
    friend class WorldPass;
    /// Adds this renderer's triangles to the batch; `worldToPixels` is the camera's map.
    virtual void Draw(SpriteBatch& batch, const PixelTransform& worldToPixels) const = 0;
    /// Asks for the textures that drawing would need, in every frame, in view or not.
    virtual void Prepare(SpriteBatch& /*batch*/, const PixelTransform& /*worldToPixels*/) const {}

    RenderSystem* render_ = nullptr;
    bool enabled_ = true;
    int sortingOrder_ = 0;
    engine::Color color_;
};

}  // namespace engine
