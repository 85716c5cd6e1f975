#pragma once
// Private to the UI toolkit: lays out every canvas of the world and lists the elements that are
// active in it, in draw order (canvases by sort order, then depth first, children in order), with
// what their panel groups and scroll views add up to. The event system takes one such snapshot
// for each thing it does in a frame; a snapshot is not kept across changes to the scene.

#include <vector>

#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"

namespace engine {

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
    static std::vector<UiEntry> LayOut(const World& world);

private:
    static void Visit(RectNode& node, int parent, std::vector<UiEntry>& entries);
};

}  // namespace engine
