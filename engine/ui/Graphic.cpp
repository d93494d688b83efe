#include "engine/ui/Graphic.h"

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    // Components leave only with their node, so the sibling found here lives as long as this one.
    rect_ = Owner().GetComponent<RectTransform>();
    if (!rect_) rect_ = &Owner().AddComponent<RectTransform>();
}

bool Graphic::Contains(Vec2 screen) const {
    Matrix4 inverse;
    // A node scaled to nothing (a popup at the start of its pop-in) covers no point.
    if (!Owner().LocalToWorld().InverseAffine(inverse)) return false;
    Vec3 local = inverse.MultiplyPoint({screen.x, screen.y, 0.0f});
    return rect_->GetRect().Contains({local.x, local.y});
}

}  // namespace engine
