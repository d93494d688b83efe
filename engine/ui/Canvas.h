#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;

// The root of a piece of user interface drawn over the window. A root canvas (one with no canvas above
// it) covers the whole window: its node is placed at the window's centre and scaled by its
// CanvasScaler's factor (1 without one), so every node below it has window pixels as world units and
// canvas units as local units. Canvases draw after the world, in rising sorting order; inside one,
// graphics draw in hierarchy order. A canvas below another joins its parent's drawing unless it
// overrides the sorting, which makes it a canvas of its own order.
class Canvas : public Component {
  public:
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool override) { overrideSorting_ = override; }

    // No enabled canvas on an ancestor.
    bool IsRootCanvas() const;
    // Draws as a group of its own: a root canvas, or one that overrides the sorting.
    bool StartsSortingGroup() const { return overrideSorting_ || IsRootCanvas(); }

    // The factor and size of the last layout (root canvases).
    float ScaleFactor() const { return scaleFactor_; }
    Vec2 Size() const { return size_; }

    // A root canvas takes the window's size and lays out everything below it; any other canvas lays
    // out its subtree against the rectangle it already has.
    void UpdateLayout();
    // UpdateLayout of every root canvas on an active node of the scene.
    static void UpdateLayouts(Scene& scene);

  protected:
    void Awake() override;

  private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    Vec2 size_;
};

}  // namespace engine
