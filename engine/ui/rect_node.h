#pragma once
// The rectangle of a UI element, laid out in its parent's rectangle as in common engines:
//  - anchors (min, max) are fractions 0..1 of the parent rectangle; equal anchors pin the element
//    to a point, different anchors stretch it with the parent;
//  - the pivot (0..1 of the element's own rectangle) is the point that the anchored position
//    places, relative to the anchor point (the point of the anchor rectangle at the pivot's
//    fractions), and the point the element scales about;
//  - sizeDelta is what the element adds to its anchor rectangle: its size is
//    parentSize * (anchorMax - anchorMin) + sizeDelta. SetSize sets the size itself and works out
//    the sizeDelta for the current anchors.
// Units are canvas reference units (the canvas is 1080 x 1920, origin bottom left, y up). The
// element's transform is driven by its RectNode: its position is the pivot's place (so the
// transform's world position is the pivot in canvas units) and is rewritten whenever the layout
// changes; set the anchored position, not the transform's position. The transform's local scale
// scales the element and its children about the pivot; UI elements are not rotated. An element
// whose parent has no RectNode is laid out in the whole reference canvas. A canvas's own rectangle
// is the screen above its safe-area inset (see canvas.h). A new RectNode sits at
// its parent's centre (anchors and pivot 0.5), 100 x 100. Main thread only.

#include <cstdint>

#include "engine/scene/math.h"
#include "engine/ui/ui_component.h"

namespace engine {

class Canvas;
class PanelGroup;
class ScrollView;

/// An axis-aligned rectangle.
struct Rect {
    Vec2 min;
    Vec2 max;

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    /// Edges included.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    /// True when the two share some area (touching edges do not count).
    bool Overlaps(const Rect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    Rect Intersect(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

class RectNode : public UiComponent {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchors(Vec2 min, Vec2 max);
    void SetAnchorMin(Vec2 min) { SetAnchors(min, anchorMax_); }
    void SetAnchorMax(Vec2 max) { SetAnchors(anchorMin_, max); }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot);

    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 position);
    /// The depth of the 3D anchored position; kept for callers that set it, it plays no part in
    /// layout or drawing.
    float AnchoredDepth() const { return anchoredDepth_; }
    void SetAnchoredPosition3D(Vec2 position, float depth);

    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 sizeDelta);
    /// The rectangle's size in its own (unscaled) units.
    Vec2 Size() const;
    /// Makes Size() equal `size` with the current anchors (changes the sizeDelta).
    void SetSize(Vec2 size);

    /// The rectangle in its own units, relative to the pivot.
    Rect LocalRect() const;
    /// The rectangle in canvas reference units (scales of the element and its parents applied).
    Rect WorldRect() const;
    bool Contains(Vec2 canvasPoint) const { return WorldRect().Contains(canvasPoint); }

    /// The nearest canvas on this element or above it, or nullptr.
    Canvas* GetCanvas() const;

protected:
    void OnAttached() override;

private:
    friend class Canvas;
    friend class PanelGroup;
    friend class ScrollView;
    friend class UiLayout;
    /// A panel group or scroll view attached to this element's object: the first of each kind
    /// is the element's (what GetComponent would find, as components stay until their object
    /// goes).
    void Joined(const PanelGroup* group) { panelGroup_ = panelGroup_ ? panelGroup_ : group; }
    void Joined(ScrollView* view) { scrollView_ = scrollView_ ? scrollView_ : view; }
    RectNode* ParentRect() const;
    Vec2 ParentSize() const;
    /// The size in a parent (or canvas) of the given size.
    Vec2 SizeIn(Vec2 parentSize) const;
    /// The rectangle relative to the pivot for the given own size.
    Rect LocalRectOf(Vec2 size) const;
    /// Writes this element's transform from its layout, assuming the parent is laid out.
    void ApplyLayout() const;
    /// ApplyLayout with the parent (nullptr: none) and its size already known.
    void PlaceIn(const RectNode* parent, Vec2 parentSize) const;
    /// Records that what the layout makes of this element (and so of its children) may have
    /// changed without its transform moving, and tells the world.
    void LayoutChanged() const;
    /// Lays out the chain from the topmost ancestor with a RectNode down to this element.
    void ApplyLayoutChain() const;
    /// A canvas root's scale: what of the reference height its inset leaves.
    float CanvasFit() const;
    /// Re-lays out the children, whose places depend on this element's size and pivot.
    void ApplyLayoutToChildren() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    float anchoredDepth_ = 0.0f;
    Vec2 sizeDelta_{100.0f, 100.0f};
    bool canvasRoot_ = false;
    float canvasInsetBottom_ = 0.0f;  // a canvas root's: what the safe area leaves out below
    mutable std::uint64_t layoutChanges_ = 0;  // counts LayoutChanged
    // Where the UI layout last put this element: the entries it built and the index of its entry.
    mutable std::uint64_t laidOutIn_ = 0;
    mutable int layoutIndex_ = -1;
    const PanelGroup* panelGroup_ = nullptr;  // see Joined
    ScrollView* scrollView_ = nullptr;
};

}  // namespace engine
