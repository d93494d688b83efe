#pragma once
#include <memory>

#include "engine/render/DrawCommand.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

// A sprite or a plain colour over the node's rectangle: drawn whole (simple), sliced by the sprite's
// border, tiled at the sprite's size, or filled in part (a radial sweep for cool-down dials).
class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };

    Image() : Graphic(true) {}

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    // nullptr draws the plain colour.
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

    Type GetType() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    float FillAmount() const { return fillAmount_; }
    // Held to 0..1.
    void SetFillAmount(float amount);
    // Radial: 0 bottom, 1 right, 2 top, 3 left; horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top.
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    // Draws the sprite at its own aspect, as large as fits the rectangle, placed by the pivot.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

    // Sizes the rectangle to the sprite's own size.
    void SetNativeSize();

    void Fill(DrawCommand& command) const override;

  private:
    std::shared_ptr<const Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine
