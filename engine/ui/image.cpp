/*
 * Fits an image's rectangle to its sprite and keeps the fill amount within 0 to 1.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/ui/rect_node.h"

namespace engine {

void Image::SetNativeSize() {
    if (sprite_) {
        GetRect().SetSize(sprite_->Size());
    }
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
