#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"

namespace engine {

std::vector<UiEntry> UiLayout::LayOut(const World& world) {
    // Canvases sit on root objects; the world keeps objects in creation order.
    std::vector<Canvas*> canvases;
    for (const auto& object : world.Objects()) {
        if (!object->GetTransform().Parent() && object->ActiveSelf()) {
            if (auto* canvas = object->GetComponent<Canvas>()) {
                canvases.push_back(canvas);
            }
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortOrder() < b->SortOrder();
    });
    std::vector<UiEntry> entries;
    for (Canvas* canvas : canvases) {
        Visit(canvas->GetRect(), -1, entries);
    }
    return entries;
}

void UiLayout::Visit(RectNode& node, int parent, std::vector<UiEntry>& entries) {
    node.ApplyLayout();
    UiEntry entry;
    entry.rect = &node;
    entry.world = node.WorldRectAsLaidOut();
    entry.parent = parent;
    if (parent >= 0) {
        const UiEntry& up = entries[parent];
        entry.group = up.group;
        entry.clip = up.clip;
        if (up.rect->Object().GetComponent<ScrollView>()) {
            entry.clip = entry.clip.Intersect(up.world);
        }
    } else {
        entry.clip = {{0.0f, 0.0f}, {kReferenceWidth, kReferenceHeight}};
    }
    if (const auto* group = node.Object().GetComponent<PanelGroup>()) {
        entry.group.Include(*group);
    }
    const int index = static_cast<int>(entries.size());
    entries.push_back(entry);
    for (Transform* child : node.GetTransform().Children()) {
        SceneObject& object = child->Object();
        if (!object.ActiveSelf()) {
            continue;
        }
        if (auto* childNode = object.GetComponent<RectNode>()) {
            Visit(*childNode, index, entries);
        }
    }
}

}  // namespace engine
