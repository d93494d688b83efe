#pragma once
#include "data/Enums.h"

namespace engine {
class Camera;
}

// Fits an orthographic camera to the screen for a design resolution, by a policy: the battle camera is
// fitted so that its view is always as wide as the design (FIXED_WIDTH), the far-background camera so
// that its picture fills the screen whatever its shape (NO_BORDER).
class ScaleCamera {
  public:
    ScaleCamera() = delete;

    // `desWidth` x `desHeight` design pixels at `pixelsToUnits` pixels per world unit. SHOW_ALL (and any
    // other value) asks for a half-height of 0, which the camera refuses, so the camera keeps its own.
    static void SetCamera(engine::Camera& _camera, ScalePolicy scalePolicy, float desWidth, float desHeight,
                          float pixelsToUnits);
    // The half-height the policy gives, without touching a camera; 0 for SHOW_ALL.
    static float HalfHeight(ScalePolicy scalePolicy, float desWidth, float desHeight, float pixelsToUnits,
                            float screenAspect);
};
