// An element's size follows from its anchors, its sizeDelta and its parent's size, so Size()
// walks up the parents. What is stored is the outcome in the transforms (the pivot's place),
// which the setters keep current: an element's place depends on its parent's size and pivot and
// on its own anchors, pivot and anchored position, so changing a size or a pivot re-places the
// children (and their children while they stretch). Moving an element between parents bypasses
// the setters; WorldRect() therefore lays out the chain above the element first, and the UI
// layout (ui_layout.h) lays out every canvas from the top down whenever the world reports a UI
// change (again only for what reported one while the elements laid out stay the same). Every
// setter reports one.

#include "engine/ui/rect_node.h"

#include <algorithm>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

constexpr Vec2 kCanvasSize{kReferenceWidth, kReferenceHeight};

constexpr Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

Rect Rect::Intersect(const Rect& o) const {
    Rect r{{std::max(min.x, o.min.x), std::max(min.y, o.min.y)},
           {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    r.max = {std::max(r.max.x, r.min.x), std::max(r.max.y, r.min.y)};
    return r;
}

void RectNode::OnAttached() {
    UiComponent::OnAttached();
    ApplyLayout();
}

void RectNode::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLayout();
    ApplyLayoutToChildren();
    LayoutChanged();
}

void RectNode::SetPivot(Vec2 pivot) {
    pivot_ = pivot;
    ApplyLayout();
    ApplyLayoutToChildren();
    LayoutChanged();
}

void RectNode::SetAnchoredPosition(Vec2 position) {
    anchoredPosition_ = position;
    ApplyLayout();
    LayoutChanged();
}

void RectNode::SetAnchoredPosition3D(Vec2 position, float depth) {
    anchoredDepth_ = depth;
    SetAnchoredPosition(position);
}

void RectNode::SetSizeDelta(Vec2 sizeDelta) {
    sizeDelta_ = sizeDelta;
    ApplyLayoutToChildren();
    LayoutChanged();
}

Vec2 RectNode::Size() const {
    return SizeIn(ParentSize());
}

Vec2 RectNode::SizeIn(Vec2 parentSize) const {
    if (canvasRoot_) {
        // As wide as the screen at the scale that fits its height above the inset.
        return {kCanvasSize.x / CanvasFit(), kCanvasSize.y};
    }
    return Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

void RectNode::SetSize(Vec2 size) {
    SetSizeDelta(size - Mul(ParentSize(), anchorMax_ - anchorMin_));
}

Rect RectNode::LocalRect() const {
    return LocalRectOf(Size());
}

Rect RectNode::LocalRectOf(Vec2 size) const {
    Vec2 min = -Mul(pivot_, size);
    return {min, min + size};
}

Rect RectNode::WorldRect() const {
    ApplyLayoutChain();
    Rect local = LocalRect();
    Vec2 a = local.min;
    Vec2 b = local.max;
    GetTransform().TransformPoints(a, b);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

Canvas* RectNode::GetCanvas() const {
    for (Transform* t = &GetTransform(); t; t = t->Parent()) {
        if (auto* canvas = t->Object().GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

RectNode* RectNode::ParentRect() const {
    if (canvasRoot_) {
        return nullptr;
    }
    Transform* parent = GetTransform().Parent();
    return parent ? parent->Object().GetComponent<RectNode>() : nullptr;
}

Vec2 RectNode::ParentSize() const {
    RectNode* parent = ParentRect();
    return parent ? parent->Size() : kCanvasSize;
}

void RectNode::LayoutChanged() const {
    ++layoutChanges_;
    Object().GetWorld().UiMoved();
}

void RectNode::ApplyLayout() const {
    const RectNode* parent = ParentRect();
    PlaceIn(parent, parent ? parent->Size() : kCanvasSize);
}

void RectNode::PlaceIn(const RectNode* parent, Vec2 parentSize) const {
    Transform& transform = GetTransform();
    if (canvasRoot_) {
        // The layout's height scaled to fit above the inset; its width still spans the screen.
        const float fit = CanvasFit();
        const Vec2 place = Vec2{0.0f, canvasInsetBottom_} + Mul(Size(), pivot_) * fit;
        if (transform.LocalScale() != Vec2{fit, fit}) {
            transform.SetLocalScale({fit, fit});
        }
        if (transform.Position() != place) {
            transform.SetPosition(place);
        }
        return;
    }
    // The pivot's place relative to the parent's pivot (or to the canvas origin).
    Vec2 parentPivot = parent ? parent->pivot_ : Vec2{};
    Vec2 anchorPoint = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    Vec2 place = Mul(parentSize, anchorPoint - parentPivot) + anchoredPosition_;
    if (parent) {
        if (transform.LocalPosition() != place) {
            transform.SetLocalPosition(place);
        }
    } else if (transform.Position() != place) {
        transform.SetPosition(place);
    }
}

float RectNode::CanvasFit() const {
    return (kCanvasSize.y - canvasInsetBottom_) / kCanvasSize.y;
}

void RectNode::ApplyLayoutChain() const {
    std::vector<const RectNode*> chain;
    for (const RectNode* node = this; node; node = node->ParentRect()) {
        chain.push_back(node);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->ApplyLayout();
    }
}

void RectNode::ApplyLayoutToChildren() const {
    for (Transform* child : GetTransform().Children()) {
        if (auto* node = child->Object().GetComponent<RectNode>()) {
            node->ApplyLayout();
            if (node->anchorMin_ != node->anchorMax_) {
                node->ApplyLayoutToChildren();  // a stretching child changed size too
            }
        }
    }
}

}  // namespace engine
