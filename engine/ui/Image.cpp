/*
 * Translates an image's settings into the fields of a draw command, and sizes its rectangle to the
 * sprite on request.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// NaN and both infinities give 0, so even positive infinity means empty, not full.
void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isfinite(amount) ? Clamp01(amount) : 0.0f;
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform& rect = Rect();
    // The part of the size that comes from the anchors. At width 300 with size delta 100 the span
    // is 200, so a 64-wide sprite needs a delta of -136.
    Vec2 span = rect.Size() - rect.SizeDelta();
    rect.SetSizeDelta(sprite_->size - span);
}

void Image::Fill(DrawCommand& command) const {
    command.kind = sprite_ ? DrawKind::Sprite : DrawKind::Rect;
    command.sprite = sprite_.get();
    command.color = GetColor();
    engine::Rect area = Rect().GetRect();
    // The checks keep the divisions away from zero. A 50x50 sprite in a 200x100 area scales by
    // min(4, 2) = 2 to 100x100, and a pivot x of 0.5 leaves 50 free on its left.
    if (preserveAspect_ && sprite_ && sprite_->size.x > 0.0f && sprite_->size.y > 0.0f && area.width > 0.0f &&
        area.height > 0.0f) {
        float scale = std::min(area.width / sprite_->size.x, area.height / sprite_->size.y);
        Vec2 fitted = sprite_->size * scale;
        Vec2 pivot = Rect().Pivot();
        area = {area.x + (area.width - fitted.x) * pivot.x, area.y + (area.height - fitted.y) * pivot.y,
                fitted.x, fitted.y};
    }
    command.rect = area;
    switch (type_) {
        case Type::Simple:
            command.mode = ImageMode::Simple;
            break;
        case Type::Sliced:
            command.mode = ImageMode::Sliced;
            break;
        case Type::Tiled:
            command.mode = ImageMode::Tiled;
            break;
        case Type::Filled:
            command.mode = ImageMode::Filled;
            break;
    }
    command.fillMethod = fillMethod_;
    command.fillAmount = type_ == Type::Filled ? fillAmount_ : 1.0f;
    command.fillOrigin = fillOrigin_;
    command.fillClockwise = fillClockwise_;
}

}  // namespace engine
