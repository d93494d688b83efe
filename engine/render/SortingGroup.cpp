/*
 * Resolves a layer name to its index once, when set; a later SortingLayers::SetLayers does not
 * update the stored index.
 */
#include "engine/render/SortingGroup.h"

#include "engine/render/SortingLayers.h"

namespace engine {

bool SortingGroup::SetSortingLayer(std::string_view name) {
    int index = SortingLayers::Instance().IndexOf(name);
    if (index < 0) return false;
    layerName_ = std::string(name);
    layerIndex_ = index;
    return true;
}

}  // namespace engine
