/*
 * Lists a renderer with its engine's render system from attachment to destruction; without a
 * system, both steps do nothing.
 */
#include "engine/render/renderer.h"

#include "engine/app/engine.h"
#include "engine/render/render_system.h"

namespace engine {

Renderer::~Renderer() {
    if (render_) {
        render_->renderers_.Remove(*this);
    }
}

void Renderer::OnAttached() {
    if ((render_ = GetEngine().GetSystem<RenderSystem>())) {
        render_->renderers_.Add(*this);
    }
}

}  // namespace engine
