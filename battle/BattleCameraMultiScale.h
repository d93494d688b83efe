#pragma once
#include "data/Enums.h"
#include "engine/scene/Component.h"

// Fits the application's main camera to the screen when its object starts (class MultiScaleCamera),
// with the design size and policy set on the object. SHOW_ALL leaves the camera as it is.
class MultiScaleCamera : public engine::Component {
  public:
    float desiredWidth = 1024.0f;
    float desiredHeight = 640.0f;
    float pixelsToUnits = 100.0f;
    ScalePolicy scalePolicy = ScalePolicy::SHOW_ALL;

  protected:
    void Start() override;
};
