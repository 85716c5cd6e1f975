#pragma once
// Private to the UI toolkit: the layout of every canvas of the world, with the elements that are
// active in it in draw order (canvases by sort order, then depth first, children in order) and
// what their panel groups and scroll views add up to. It is laid out from the top down, each
// element in its parent's size, and only again once the world reports a UI change
// (World::UiRevision), so input, the late frame, drawing and tap look-up share one layout.

#include <cstdint>
#include <vector>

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

    /// What of the element can be seen (and pressed).
    Rect Visible() const { return world.Intersect(clip); }
};

class UiLayout {
public:
    explicit UiLayout(const World& world) : world_(world) {}

    /// The entries of the current layout, laid out again first if the UI changed. They stay
    /// valid until the next call after a change.
    const std::vector<UiEntry>& Entries();
    /// The scroll views of the entries, in entry order (as of the last Entries()).
    const std::vector<ScrollView*>& ScrollViews() const { return scrollViews_; }
    /// The index of the element's entry in the current layout, or -1 when it is not in it.
    /// Counts the layouts made (0: none yet): a new number means the entries may have changed.
    std::uint64_t Pass() const { return pass_; }
    int IndexOf(const RectNode& rect) const {
        return rect.laidOutIn_ == pass_ ? rect.layoutIndex_ : -1;
    }

private:
    void LayOut();
    /// Lays out `node` and its active subtree; parentScrolls: the parent is a scroll view,
    /// which clips its content.
    void Visit(RectNode& node, int parent, Vec2 parentSize, bool parentScrolls);

    const World& world_;
    std::vector<UiEntry> entries_;
    std::vector<ScrollView*> scrollViews_;
    std::uint64_t revision_ = 0;
    std::uint64_t pass_ = 0;  // 0: never laid out
};

}  // namespace engine
