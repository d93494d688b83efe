#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

struct DrawCommand;
class RectTransform;

// Something a canvas draws over its node's rectangle: an image or a text. A graphic that is a raycast
// target catches pointers over its rectangle, whether or not anything is visible there, so a
// transparent full-screen image blocks the interface below it.
class Graphic : public Component {
  public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    // The node's rectangle; a graphic adds one to its node when it has none.
    RectTransform& Rect() const { return *rect_; }
    // Whether the window point `screen` (pixels) falls inside the rectangle as drawn.
    bool Contains(Vec2 screen) const;

    // Fills what the graphic draws into `command` (the builder set its order already).
    virtual void Fill(DrawCommand& command) const = 0;

  protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}
    void Awake() override;

  private:
    Color color_;
    bool raycastTarget_;
    RectTransform* rect_ = nullptr;
};

}  // namespace engine
