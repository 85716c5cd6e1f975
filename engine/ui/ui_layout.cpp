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

UiEntry::Placement UiEntry::Placement::Then(const Transform& child) const {
    const Vec2 scale = child.LocalScale();
    const float degrees = child.LocalRotation();
    // The child's axes in this element's units.
    const Vec2 x = Rotate({scale.x, 0.0f}, degrees);
    const Vec2 y = Rotate({0.0f, scale.y}, degrees);
    return {axisX * x.x + axisY * x.y, axisX * y.x + axisY * y.y, Apply(child.LocalPosition())};
}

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
    UiEntry made;
    made.rect = &node;
    made.parent = parent;
    made.transform = &node.GetTransform();
    made.panelGroup = node.panelGroup_;
    if (ScrollView* view = node.scrollView_) {
        made.scrolls = true;
        scrollViews_.push_back(view);
    }
    // Made aside and copied in whole, rather than cleared in place and filled.
    const UiEntry& entry = entries_.emplace_back(made);
    node.laidOutIn_ = built_;
    node.layoutIndex_ = index;
    Place(index);
    // The active children with a RectNode first, then their subtrees: the children's look-ups
    // do not wait for one another. `entry` is not used below: the children's entries may move
    // the vector.
    const std::size_t first = children_.size();
    for (Transform* child : entry.transform->Children()) {
        const SceneObject& childObject = child->Object();
        if (childObject.ActiveSelf()) {
            if (auto* childNode = childObject.GetComponent<RectNode>()) {
                children_.push_back(childNode);
            }
        }
    }
    const std::size_t last = children_.size();
    for (std::size_t i = first; i < last; ++i) {
        Collect(*children_[i], index);
    }
    children_.resize(first);
    entries_[index].end = static_cast<int>(entries_.size());
}

void UiLayout::Place(int index) {
    UiEntry& entry = entries_[index];
    RectNode& node = *entry.rect;
    const UiEntry* up = entry.parent >= 0 ? &entries_[entry.parent] : nullptr;
    const Vec2 parentSize = up ? up->size : kCanvasSize;
    node.PlaceIn(up ? up->rect : nullptr, parentSize);
    entry.size = node.SizeIn(parentSize);
    entry.placement = (up ? up->placement : UiEntry::Placement{}).Then(*entry.transform);
    const Rect local = node.LocalRectOf(entry.size);
    const Vec2 a = entry.placement.Apply(local.min);
    const Vec2 b = entry.placement.Apply(local.max);
    entry.world = {{std::min(a.x, b.x), std::min(a.y, b.y)},
                   {std::max(a.x, b.x), std::max(a.y, b.y)}};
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
