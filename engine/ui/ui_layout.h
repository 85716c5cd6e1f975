#pragma once
// Private to the UI toolkit: the layout of every canvas of the world, with the elements that are
// active in it in draw order (canvases by sort order, then depth first, children in order) and
// what their panel groups and scroll views add up to. It is laid out from the top down, each
// element in its parent's size, and only again once the world reports a UI change
// (World::UiRevision), so input, the late frame, drawing and tap look-up share one layout. While
// the elements laid out stay the same (World::UiStructureRevision), only the elements whose
// layout stamp moved on are laid out again, with everything under them.

#include <cstdint>
#include <vector>

#include "engine/scene/transform.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"

namespace engine {

class ScrollView;
class World;

struct UiEntry {
    RectNode* rect = nullptr;
    Rect world;  ///< canvas reference units
    Rect clip;   ///< the part the scroll views above leave visible (the canvas when none)
    PanelGroup::State group;
    int parent = -1;  ///< index of the parent's entry; -1 for a canvas
    int end = 0;      ///< one past the index of the last entry under this one

    /// What of the element can be seen (and pressed).
    Rect Visible() const { return world.Intersect(clip); }

private:
    friend class UiLayout;
    /// Where a point of the element's own units lies on the canvas: origin + x axisX + y axisY.
    struct Placement {
        Vec2 axisX{1.0f, 0.0f};
        Vec2 axisY{0.0f, 1.0f};
        Vec2 origin;

        Vec2 Apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
        /// The placement of a child with this local pose (no trigonometry when unrotated).
        Placement Then(const Transform& child) const;
    };
    // Kept from the walk that built the entry, so that laying it out again looks nothing up.
    const Transform* transform = nullptr;
    const PanelGroup* panelGroup = nullptr;  // the element's own
    bool scrolls = false;                    // a scroll view: it clips what is under it
    Vec2 size;                               // in its own units: its children's parent size
    Placement placement;
    // What the element's moves and layout changes added up to when it was laid out.
    std::uint64_t stamp = 0;
};

class UiLayout {
public:
    explicit UiLayout(const World& world) : world_(world) {}

    /// The entries of the current layout, laid out again first if the UI changed. They stay
    /// valid until the next call after a change.
    const std::vector<UiEntry>& Entries();
    /// The scroll views of the entries, in entry order (as of the last Entries()).
    const std::vector<ScrollView*>& ScrollViews() const { return scrollViews_; }
    /// Counts the layouts made (0: none yet): a new number means the entries may have changed.
    std::uint64_t Pass() const { return pass_; }
    /// The index of the element's entry in the current layout, or -1 when it is not in it.
    int IndexOf(const RectNode& rect) const {
        return rect.laidOutIn_ == built_ ? rect.layoutIndex_ : -1;
    }

private:
    /// Builds the entries from the hierarchy and lays them all out.
    void LayOut();
    /// Lays out again what moved on since the last layout; false when nothing did.
    bool LayOutMoved();
    /// Adds and lays out the entries of `node` and its active subtree, its parent's entry being
    /// laid out.
    void Collect(RectNode& node, int parent);
    /// Lays out one entry, its parent's entry being laid out.
    void Place(int index);
    /// Moves on whenever what the layout makes of the entry's element may have changed by the
    /// element's own doing: its transform (or an ancestor's) moved, or its RectNode reported a
    /// layout change.
    static std::uint64_t Stamp(const UiEntry& entry) {
        return entry.transform->MoveCount() + entry.rect->layoutChanges_;
    }

    const World& world_;
    std::vector<UiEntry> entries_;
    std::vector<ScrollView*> scrollViews_;
    std::vector<RectNode*> children_;  // Collect's: the children still to collect, by level
    std::uint64_t revision_ = 0;
    std::uint64_t structureRevision_ = 0;
    std::uint64_t pass_ = 0;   // 0: never laid out
    std::uint64_t built_ = 0;  // counts the times the entries were built
};

}  // namespace engine
