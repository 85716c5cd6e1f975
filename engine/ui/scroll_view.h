#pragma once
// A scroll view: its own rectangle is the viewport (what is drawn of its children is clipped to
// it), and the content is a UI element under it that the player drags along the view's axis,
// sideways (the default) or up and down. The content follows the finger while dragging and stays
// within the view's ends; it starts at the left end (horizontal) or the top end (vertical), and a
// content that fits in the view stays there. Drag begin and drag end are reported with the
// pointer position in canvas units. After a release the content stops at once unless inertia is
// on. A scroll view that listens to steps (a carousel) takes the focus of keys and gamepads, whose
// Left and Right then step it by an item. Positions and sizes are in canvas reference units.
// Main thread only.

#include <functional>

#include "engine/scene/math.h"
#include "engine/ui/listeners.h"
#include "engine/ui/ui_component.h"

namespace engine {

class RectNode;

enum class ScrollAxis { Horizontal, Vertical };

class ScrollView : public UiComponent {
public:
    RectNode* Content() const { return content_.Get(); }
    void SetContent(RectNode* content) { content_ = content; }
    ScrollAxis Axis() const { return axis_; }
    /// Changing the axis leaves the content where it is until it is next moved.
    void SetAxis(ScrollAxis axis) { axis_ = axis; }

    /// How far the content is scrolled from its start end: 0 with the content's left (top) edge
    /// at the view's left (top) edge, 1 with the right (bottom) edges together. 0 when the
    /// content fits in the view or there is no content.
    float NormalizedPosition() const;
    /// Clamped to [0, 1]; moves the content at once.
    void SetNormalizedPosition(float position);
    float ContentWidth() const;
    float ViewportWidth() const;
    float ContentHeight() const;
    float ViewportHeight() const;

    bool Dragging() const { return dragging_; }

    bool Inertia() const { return inertia_; }
    void SetInertia(bool inertia) { inertia_ = inertia; }
    /// With inertia, the share of its speed the content keeps after one second (0..1).
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate);

    ListenerId AddDragBeginListener(std::function<void(Vec2)> listener) {
        return dragBegan_.Add(std::move(listener));
    }
    ListenerId AddDragEndListener(std::function<void(Vec2)> listener) {
        return dragEnded_.Add(std::move(listener));
    }
    void RemoveDragBeginListener(ListenerId id) { dragBegan_.Remove(id); }
    void RemoveDragEndListener(ListenerId id) { dragEnded_.Remove(id); }
    /// A key or pad asks to move by one item: -1 towards the start end, +1 towards the other.
    ListenerId AddStepListener(std::function<void(int)> listener) {
        return stepped_.Add(std::move(listener));
    }
    void RemoveStepListener(ListenerId id) { stepped_.Remove(id); }
    bool Steps() const { return stepped_.Count() > 0; }

protected:
    void OnAttached() override;

private:
    friend class EventSystem;
    friend class FocusNavigator;
    /// `pressedAt`: where the press began; the content keeps its offset to that point.
    void BeginDrag(Vec2 pressedAt, Vec2 pointer);
    void Drag(Vec2 pointer, float realDelta);
    void EndDrag(Vec2 pointer);
    /// Carries a released content on with its speed (inertia on).
    void Glide(float realDelta);
    /// How far (canvas units) the content is scrolled from its start end.
    float Offset() const;
    /// How far it can be scrolled: the content's length along the axis beyond the view's.
    float Range() const;
    /// Scrolls the content to `offset`, kept within [0, Range()]; returns whether it had to be
    /// held back.
    bool PlaceOffset(float offset);
    /// The pointer's coordinate along the axis, growing the way the offset grows when the
    /// content follows it.
    float AlongAxis(Vec2 pointer) const;

    UiHandle<RectNode> content_;
    ScrollAxis axis_ = ScrollAxis::Horizontal;
    Listeners<Vec2> dragBegan_;
    Listeners<Vec2> dragEnded_;
    Listeners<int> stepped_;
    bool dragging_ = false;
    bool inertia_ = false;
    float decelerationRate_ = 0.135f;
    float pressedAt_ = 0.0f;    // AlongAxis of where the press began
    float startOffset_ = 0.0f;  // the offset when the drag began
    float velocity_ = 0.0f;     // of the offset, canvas units per second
};

}  // namespace engine
