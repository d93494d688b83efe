#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {

// Makes every sprite renderer below its node sort as one: the group takes its place in the draw order
// by its own layer and order, and the renderers inside it sort among themselves. A unit built from
// parts uses one, so two units never interleave their arms and heads. Groups do not nest: the topmost
// group of a renderer decides.
class SortingGroup : public Component {
  public:
    const std::string& SortingLayerName() const { return layerName_; }
    int SortingLayerIndex() const { return layerIndex_; }
    // False (and nothing changes) for a name that SortingLayers does not list.
    bool SetSortingLayer(std::string_view name);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

  private:
    std::string layerName_ = "Default";
    int layerIndex_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace engine
