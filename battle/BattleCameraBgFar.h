#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

// The camera of the far background (class BgFarCamera). It frames the far picture so that it fills the
// screen, and follows the battle camera in a reduced way: a quarter unit of zoom and 0.2 units of slide
// over the whole field, which makes the far picture seem distant.
class BgFarCamera : public engine::Component {
  public:
    float setZoomInOutSize = 0.5f;
    float addTotalShowBgWidth = 0.2f;
    float maxOrthographicSize = 0.0f;
    float minOrthographicSize = 0.0f;
    float marginOrthographicsSize = 0.0f;
    float leftMoveLimit = 0.0f;
    float rightMoveLimit = 0.0f;
    float marginMoveX = 0.0f;
    float cameraViewWidth = 0.0f;
    float cameraViewHeight = 0.0f;
    engine::Vec2 bgFarSize{};
    engine::Camera* cameraThis = nullptr;
    engine::Vec3 initCameraPos{};
    engine::Node* trBgFar = nullptr;
    float totalShowBgWidth = 0.0f;

    // The start step: reads the far sprite's drawn size, so it must run after the battle manager has
    // set the background. Run when the scene starts and again when the screen changes shape.
    void StartCamera();
    // `_persentOrthographic` 0 with the battle camera fully zoomed out, 1 fully in; `_persentMoveX` 0 with
    // it at its right limit, 1 at its left.
    void SetBgFarCarmera(float _persentOrthographic, float _persentMoveX);

  protected:
    void Awake() override;
    void Start() override;

  private:
    void SetViewSize();
    void SetMoveLimit();
    float HalfHeight() const;
};
