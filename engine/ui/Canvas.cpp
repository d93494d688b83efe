/*
 * Fits root canvases to the window and starts the layout of the rectangles below them.
 * UpdateLayouts walks the active nodes from the scene's roots down to each enabled root canvas,
 * whose UpdateLayout sets its node's position and scale, then its rectangle, and last the subtree
 * that depends on them.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

void LayoutRoots(Node& node) {
    if (!node.ActiveInHierarchy() || node.IsDestroyed()) return;
    if (auto* canvas = node.GetComponent<Canvas>(); canvas && canvas->Enabled() && canvas->IsRootCanvas()) {
        canvas->UpdateLayout();
        // The walk can stop here, because a canvas below an enabled one is not a root canvas.
        return;
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) LayoutRoots(*node.Child(i));
}

}  // namespace

void Canvas::Awake() {
    if (!Owner().GetComponent<RectTransform>()) Owner().AddComponent<RectTransform>();
    UpdateLayout();
}

// A disabled canvas above does not count, so disabling a parent canvas turns this one into a root.
bool Canvas::IsRootCanvas() const {
    for (const Node* node = Owner().Parent(); node; node = node->Parent())
        if (const auto* canvas = node->GetComponent<Canvas>(); canvas && canvas->Enabled()) return false;
    return true;
}

void Canvas::UpdateLayout() {
    auto* rect = Owner().GetComponent<RectTransform>();
    // Without a rectangle there is nothing to lay out against; Awake adds one before its own call.
    if (!rect) return;
    if (IsRootCanvas()) {
        const Screen& screen = Screen::Instance();
        const auto* scaler = Owner().GetComponent<CanvasScaler>();
        scaleFactor_ = scaler ? scaler->ScaleFactor() : 1.0f;
        Vec2 window{static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
        // For example, a 2048 by 1280 window at factor 2 gives a canvas of 1024 by 640 units.
        size_ = window / scaleFactor_;
        // Written only on a change, so a still window does not dirty every world matrix each frame.
        Vec3 position = Owner().Position();
        Vec3 centre{window.x * 0.5f, window.y * 0.5f, position.z};
        if (Vec3::Distance(position, centre) > 1e-4f) Owner().SetPosition(centre);
        Vec3 scale = Owner().LossyScale();
        if (std::fabs(scale.x - scaleFactor_) > 1e-6f || std::fabs(scale.y - scaleFactor_) > 1e-6f)
            Owner().SetLossyScale({scaleFactor_, scaleFactor_, 1.0f});
        rect->SetDrivenByCanvas(size_);
    }
    RectTransform::LayoutTree(Owner());
}

void Canvas::UpdateLayouts(Scene& scene) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) LayoutRoots(*scene.Root(i));
}

}  // namespace engine
