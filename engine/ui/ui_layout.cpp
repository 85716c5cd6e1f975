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
        Visit(canvas->GetRect(), -1, {kReferenceWidth, kReferenceHeight}, false);
    }
}

void UiLayout::Visit(RectNode& node, int parent, Vec2 parentSize, bool parentScrolls) {
    node.PlaceIn(parent >= 0 ? entries_[parent].rect : nullptr, parentSize);
    const Vec2 size = node.SizeIn(parentSize);
    const int index = static_cast<int>(entries_.size());
    UiEntry& entry = entries_.emplace_back();
    entry.rect = &node;
    entry.world = node.WorldRectAsLaidOut(size);
    entry.parent = parent;
    if (parent >= 0) {
        const UiEntry& up = entries_[parent];
        entry.group = up.group;
        entry.clip = parentScrolls ? up.clip.Intersect(up.world) : up.clip;
    } else {
        entry.clip = {{0.0f, 0.0f}, {kReferenceWidth, kReferenceHeight}};
    }
    const SceneObject& object = node.Object();
    if (const auto* group = object.GetComponent<PanelGroup>()) {
        entry.group.Include(*group);
    }
    node.laidOutIn_ = pass_;
    node.layoutIndex_ = index;
    auto* view = object.GetComponent<ScrollView>();
    if (view) {
        scrollViews_.push_back(view);
    }
    // `entry` is not used below: the children's entries may move the vector.
    for (Transform* child : node.GetTransform().Children()) {
        SceneObject& childObject = child->Object();
        if (!childObject.ActiveSelf()) {
            continue;
        }
        if (auto* childNode = childObject.GetComponent<RectNode>()) {
            Visit(*childNode, index, size, view != nullptr);
        }
    }
}

}  // namespace engine
