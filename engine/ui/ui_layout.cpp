#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"

namespace engine {

const std::vector<UiEntry>& UiLayout::Entries() {
    if (pass_ == 0 || revision_ != world_.UiRevision()) {
        LayOut();
        // What the layout itself wrote into the transforms is part of this layout.
        revision_ = world_.UiRevision();
    }
    return entries_;
}

void UiLayout::LayOut() {
    ++pass_;
    // Canvases sit on root objects; the world keeps objects in creation order.
    std::vector<Canvas*> canvases;
    for (const auto& object : world_.Objects()) {
        if (object->IsUiElement() && !object->GetTransform().Parent() && object->ActiveSelf()) {
            if (auto* canvas = object->GetComponent<Canvas>()) {
                canvases.push_back(canvas);
            }
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortOrder() < b->SortOrder();
    });
    entries_.clear();
    scrollViews_.clear();
    for (Canvas* canvas : canvases) {
        Visit(canvas->GetRect(), -1, {kReferenceWidth, kReferenceHeight});
    }
}

void UiLayout::Visit(RectNode& node, int parent, Vec2 parentSize) {
    node.PlaceIn(parent >= 0 ? entries_[parent].rect : nullptr, parentSize);
    const Vec2 size = node.SizeIn(parentSize);
    UiEntry entry;
    entry.rect = &node;
    entry.world = node.WorldRectAsLaidOut(size);
    entry.parent = parent;
    if (parent >= 0) {
        const UiEntry& up = entries_[parent];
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
    const int index = static_cast<int>(entries_.size());
    node.laidOutIn_ = pass_;
    node.layoutIndex_ = index;
    entries_.push_back(entry);
    if (auto* view = node.Object().GetComponent<ScrollView>()) {
        scrollViews_.push_back(view);
    }
    for (Transform* child : node.GetTransform().Children()) {
        SceneObject& object = child->Object();
        if (!object.ActiveSelf()) {
            continue;
        }
        if (auto* childNode = object.GetComponent<RectNode>()) {
            Visit(*childNode, index, size);
        }
    }
}

}  // namespace engine
