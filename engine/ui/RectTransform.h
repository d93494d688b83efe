#pragma once
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

class Node;

// The layout rectangle of an interface node, in the usual rect-transform model: anchors (fractions of
// the parent's rectangle), a pivot (fraction of the own rectangle), a size delta (the size beyond the
// anchors' span) and an anchored position (of the pivot, from the anchors' reference point).
//
// The node's local position is the pivot's position relative to the parent's pivot, as everywhere else
// in the tree, so tweens and code that move the node keep working: a move made on the node is taken
// into the anchored position at the next layout, and a parent that changes size moves its children by
// their anchors. The rectangle is the parent's (a node without one has a zero rectangle at its origin).
class RectTransform : public Component {
  public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    // Includes any move made on the node since the last layout.
    Vec2 AnchoredPosition() const;

    // Every setter lays the node out again at once.
    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot);
    void SetSizeDelta(Vec2 size);
    void SetAnchoredPosition(Vec2 position);
    // Anchors over the whole parent, no size delta, no offset: the node covers its parent exactly.
    void StretchToParent();

    // The rectangle in the node's own space; the pivot is at the origin.
    Rect GetRect() const { return rect_; }
    Vec2 Size() const { return rect_.Size(); }

    // Takes in moves made on the node, then places the node and sizes the rectangle from the parent's.
    void Layout();
    // Layout of `node` and every active node below it, parents first.
    static void LayoutTree(Node& node);

    // A root canvas sizes its own rectangle and places its node itself; layout then leaves the node's
    // position alone.
    void SetDrivenByCanvas(Vec2 size);
    bool DrivenByCanvas() const { return drivenByCanvas_; }

  protected:
    void Awake() override { Layout(); }

  private:
    void Absorb();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    Vec2 anchoredPosition_;
    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    Vec2 lastWritten_;
    bool written_ = false;
    bool drivenByCanvas_ = false;
};

}  // namespace engine
