#pragma once
// A horizontal scroll view: its own rectangle is the viewport (what is drawn of its children is
// clipped to it), and the content is a UI element under it that the player drags sideways. The
// content follows the finger while dragging and stays within the view's ends (a content narrower
// than the view stays at the left end). Drag begin and drag end are reported with the pointer
// position in canvas units. After a release the content stops at once unless inertia is on.
// Positions and widths are in canvas reference units. Main thread only.

#include <functional>

#include "engine/scene/math.h"
#include "engine/ui/listeners.h"
#include "engine/ui/ui_component.h"

namespace engine {

class RectNode;

class ScrollView : public UiComponent {
public:
    RectNode* Content() const { return content_.Get(); }
    void SetContent(RectNode* content) { content_ = content; }

    /// 0: content's left edge at the view's left edge; 1: right edges together. 0 when the
    /// content fits in the view or there is no content.
    float NormalizedPosition() const;
    /// Clamped to [0, 1]; moves the content at once.
    void SetNormalizedPosition(float position);
    float ContentWidth() const;
    float ViewportWidth() const;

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

private:
    friend class EventSystem;
    /// `pressedAt`: where the press began; the content keeps its offset to that point.
    void BeginDrag(Vec2 pressedAt, Vec2 pointer);
    void Drag(Vec2 pointer, float realDelta);
    void EndDrag(Vec2 pointer);
    /// Carries a released content on with its speed (inertia on).
    void Glide(float realDelta);
    /// Places the content's left edge (canvas units), kept within the view's ends; returns
    /// whether it had to be held back.
    bool PlaceContentLeft(float left);
    float ContentLeft() const;

    UiHandle<RectNode> content_;
    Listeners<Vec2> dragBegan_;
    Listeners<Vec2> dragEnded_;
    bool dragging_ = false;
    bool inertia_ = false;
    float decelerationRate_ = 0.135f;
    float pressX_ = 0.0f;
    float startLeft_ = 0.0f;
    float velocity_ = 0.0f;  // canvas units per second
};

}  // namespace engine
