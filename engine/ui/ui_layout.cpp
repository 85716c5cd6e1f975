#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"

namespace engine {

namespace {

constexpr Vec2 kCanvasSize{kReferenceWidth, kReferenceHeight};

}  // namespace

const std::vector<UiEntry>& UiLayout::Entries() {
    if (pass_ == 0 || structureRevision_ != world_.UiStructureRevision()) {
        LayOut();
        ++pass_;
    } else if (revision_ != world_.UiRevision() && LayOutMoved()) {
        ++pass_;
    }
    // What the layout itself wrote into the transforms is part of this layout.
    revision_ = world_.UiRevision();
    structureRevision_ = world_.UiStructureRevision();
    return entries_;
}

void UiLayout::LayOut() {
    ++built_;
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
        Collect(canvas->GetRect(), -1);
    }
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        Place(i);
    }
}

bool UiLayout::LayOutMoved() {
    bool moved = false;
    int under = 0;  // entries before this index lie under one laid out again
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        UiEntry& entry = entries_[i];
        if (i < under || entry.stamp != Stamp(entry)) {
            under = std::max(under, entry.end);
            Place(i);
            moved = true;
        }
    }
    return moved;
}

void UiLayout::Collect(RectNode& node, int parent) {
    const int index = static_cast<int>(entries_.size());
    UiEntry& entry = entries_.emplace_back();
    entry.rect = &node;
    entry.parent = parent;
    entry.transform = &node.GetTransform();
    const SceneObject& object = node.Object();
    entry.panelGroup = object.GetComponent<PanelGroup>();
    if (auto* view = object.GetComponent<ScrollView>()) {
        entry.scrolls = true;
        scrollViews_.push_back(view);
    }
    node.laidOutIn_ = built_;
    node.layoutIndex_ = index;
    // `entry` is not used below: the children's entries may move the vector.
    for (Transform* child : node.GetTransform().Children()) {
        SceneObject& childObject = child->Object();
        if (!childObject.ActiveSelf()) {
            continue;
        }
        if (auto* childNode = childObject.GetComponent<RectNode>()) {
            Collect(*childNode, index);
        }
    }
    entries_[index].end = static_cast<int>(entries_.size());
}

void UiLayout::Place(int index) {
    UiEntry& entry = entries_[index];
    RectNode& node = *entry.rect;
    const UiEntry* up = entry.parent >= 0 ? &entries_[entry.parent] : nullptr;
    const Vec2 parentSize = up ? up->size : kCanvasSize;
    node.PlaceIn(up ? up->rect : nullptr, parentSize);
    entry.size = node.SizeIn(parentSize);
    entry.world = node.WorldRectAsLaidOut(entry.size);
    if (up) {
        entry.group = up->group;
        entry.clip = up->scrolls ? up->clip.Intersect(up->world) : up->clip;
    } else {
        entry.group = {};
        entry.clip = {{0.0f, 0.0f}, kCanvasSize};
    }
    if (entry.panelGroup) {
        entry.group.Include(*entry.panelGroup);
    }
    entry.stamp = Stamp(entry);
}

}  // namespace engine
