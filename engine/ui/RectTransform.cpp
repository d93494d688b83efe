/*
 * Computes a node's rectangle and local position from its parent's rectangle, and takes back moves
 * that other code made on the node. lastWritten_ holds the x and y that layout last gave the node,
 * so a difference from the current position counts as a move and goes into the anchored position.
 * The setters lay out only their own node; its children follow when they are next laid out.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Node.h"

namespace engine {
namespace {

Rect ParentRect(const Node& node) {
    const Node* parent = node.Parent();
    if (!parent) return {};
    const auto* rect = parent->GetComponent<RectTransform>();
    return rect ? rect->GetRect() : Rect{};
}

}  // namespace

Vec2 RectTransform::AnchoredPosition() const {
    if (!written_) return anchoredPosition_;
    Vec3 local = Owner().LocalPosition();
    return anchoredPosition_ + (Vec2{local.x, local.y} - lastWritten_);
}

// Before the first layout there is nothing to compare with, so the node's own x and y are not
// taken in and Layout overwrites them.
void RectTransform::Absorb() {
    if (!written_ || drivenByCanvas_) return;
    Vec3 local = Owner().LocalPosition();
    anchoredPosition_ += Vec2{local.x, local.y} - lastWritten_;
    lastWritten_ = {local.x, local.y};
}

void RectTransform::Layout() {
    if (drivenByCanvas_) {
        rect_ = {-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
        return;
    }
    Absorb();
    Rect parent = ParentRect(Owner());
    // With a parent spanning x -200 to 200, anchors 0 and 1, size delta -20 and pivot 0.5, the
    // span is 400, the width 380 and the reference x 0.
    Vec2 minPos{parent.x + anchorMin_.x * parent.width, parent.y + anchorMin_.y * parent.height};
    Vec2 maxPos{parent.x + anchorMax_.x * parent.width, parent.y + anchorMax_.y * parent.height};
    Vec2 span = maxPos - minPos;
    Vec2 size = span + sizeDelta_;
    Vec2 reference{minPos.x + span.x * pivot_.x, minPos.y + span.y * pivot_.y};
    Vec2 local = reference + anchoredPosition_;
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    Vec3 current = Owner().LocalPosition();
    if (current.x != local.x || current.y != local.y) Owner().SetLocalPosition({local.x, local.y, current.z});
    lastWritten_ = local;
    written_ = true;
}

void RectTransform::LayoutTree(Node& node) {
    if (!node.ActiveInHierarchy() || node.IsDestroyed()) return;
    // The node goes before its children because their Layout reads its finished rectangle.
    if (auto* rect = node.GetComponent<RectTransform>()) rect->Layout();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) LayoutTree(*node.Child(i));
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
    SetAnchors(anchor, anchorMax_);
}
void RectTransform::SetAnchorMax(Vec2 anchor) {
    SetAnchors(anchorMin_, anchor);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Absorb();
    anchorMin_ = min;
    anchorMax_ = max;
    Layout();
}

void RectTransform::SetPivot(Vec2 pivot) {
    Absorb();
    pivot_ = pivot;
    Layout();
}

void RectTransform::SetSizeDelta(Vec2 size) {
    Absorb();
    sizeDelta_ = size;
    Layout();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    // Pending moves must be absorbed before the overwrite; otherwise Layout would add them on top
    // of the new position.
    Absorb();
    anchoredPosition_ = position;
    Layout();
}

void RectTransform::StretchToParent() {
    Absorb();
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    sizeDelta_ = {};
    anchoredPosition_ = {};
    Layout();
}

void RectTransform::SetDrivenByCanvas(Vec2 size) {
    // Set before Layout runs, so that it takes the branch that leaves the node's position alone.
    drivenByCanvas_ = true;
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = size;
    Layout();
}

}  // namespace engine
