/*
 * Breaks the text into lines on demand and caches the result under the inputs that shaped it.
 */
#include "engine/ui/text.h"

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_rendered.h"

namespace engine {

Text::Text() : Graphic(false) {}

// Defined here because deleting rendered_ needs the complete Rendered type.
Text::~Text() = default;

const TextLayout& Text::Layout() {
    LayoutKey key{text_, fontSize_, wrap_, lineSpacing_, GetRect().Size().x};
    if (layoutKey_ == key) {
        return layout_;
    }
    // Set before the early returns, so the empty layout is cached too and a missing EventSystem is
    // not logged on every call.
    layoutKey_ = key;
    ++layoutVersion_;
    layout_ = {};
    if (text_.empty()) {
        return layout_;
    }
    auto* events = GetEngine().GetSystem<EventSystem>();
    if (!events) {
        GetEngine().GetLog().Error("Text \"" + Object().Name() +
                                   "\": no EventSystem has been added, so there is no font");
        return layout_;
    }
    layout_ = BreakLines(events->Fonts().At(fontSize_), text_, key.width, wrap_, lineSpacing_);
    return layout_;
}

}  // namespace engine
