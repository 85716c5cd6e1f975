#pragma once
// A UI trigger area: while two areas overlap, the behaviours on each area's object are told once
// when the overlap begins (OnTriggerEnter) and once when it ends (OnTriggerExit), with the other
// area's object in Contact::otherObject (Contact::own and ::other, physics colliders, are null).
// Overlaps are evaluated by the event system once a frame after layout (see event_system.h);
// panel-group alpha and interactability play no part, only activity: an area whose object is
// deactivated ends its overlaps (the other side is told); a destroyed area ends them without an
// exit, as there is no object left to name. Main thread only.

#include "engine/scene/math.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/ui_component.h"

namespace engine {

class EventSystem;

class TriggerArea : public UiComponent {
public:
    ~TriggerArea() override;

    /// The area's size in the element's own units, centred on its rectangle; zero (the default):
    /// the element's rectangle itself.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    /// The area in canvas reference units.
    Rect WorldArea() const { return AreaOf(GetRect().WorldRect()); }

protected:
    /// Joins the engine's event system, which evaluates the areas it knows.
    void OnAttached() override;

private:
    friend class EventSystem;
    Rect AreaOf(const Rect& elementWorld) const;

    Vec2 size_;
    EventSystem* events_ = nullptr;
};

}  // namespace engine
