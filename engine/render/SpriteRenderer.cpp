/*
 * Resolves the drawn size and the sorting layer, whose index is looked up once, when the name is
 * set.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"

namespace engine {

Vec2 SpriteRenderer::Size() const {
    // The flag decides, not the value, so a custom size of zero still overrides the sprite's.
    if (customSize_) return size_;
    return sprite_ ? sprite_->size : Vec2{};
}

void SpriteRenderer::SetSize(Vec2 size) {
    size_ = size;
    customSize_ = true;
}

bool SpriteRenderer::SetSortingLayer(std::string_view name) {
    int index = SortingLayers::Instance().IndexOf(name);
    if (index < 0) return false;
    layerName_ = std::string(name);
    layerIndex_ = index;
    return true;
}

}  // namespace engine
