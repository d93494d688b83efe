#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

struct Sprite;

// Draws a vector sprite in the world at its node, tinted by a colour, at a drawn size, on a named
// sorting layer.
class SpriteRenderer : public Component {
  public:
    enum class DrawMode { Simple, Sliced, Tiled };

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    // nullptr draws nothing.
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    // The drawn size: the one set, else the sprite's own size (zero without sprite).
    Vec2 Size() const;
    void SetSize(Vec2 size);
    bool HasCustomSize() const { return customSize_; }
    void ResetSize() { customSize_ = false; }

    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    DrawMode GetDrawMode() const { return drawMode_; }
    void SetDrawMode(DrawMode mode) { drawMode_ = mode; }

    const std::string& SortingLayerName() const { return layerName_; }
    int SortingLayerIndex() const { return layerIndex_; }
    // False (and nothing changes) for a name that SortingLayers does not list.
    bool SetSortingLayer(std::string_view name);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

  private:
    std::shared_ptr<const Sprite> sprite_;
    Color color_;
    Vec2 size_;
    bool customSize_ = false;
    bool flipX_ = false;
    bool flipY_ = false;
    DrawMode drawMode_ = DrawMode::Simple;
    std::string layerName_ = "Default";
    int layerIndex_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace engine
