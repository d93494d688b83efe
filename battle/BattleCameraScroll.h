#pragma once
#include <array>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

class BgFarCamera;

// The battle camera: a window on the battlefield, which is wider than the screen. One finger pans it
// sideways (a flick glides on), two fingers pinch-zoom and pan, the mouse wheel zooms. The camera never
// leaves the field and never changes height; the far-background camera follows it in a reduced way for
// parallax. Input is read in every battle state: the player may look around during the start banner, a
// pause and the end screens (glides stand still at time scale 0, a drag still follows the finger).
//
// It steps in LateUpdate, after every unit has moved in the frame, so the picture shows the frame's
// positions. Fingers: the engine reports the mouse as finger 0 and screen touches from 1, so the first
// two touches (or the mouse) are the camera's fingers 0 and 1; any further finger is ignored.
class BattleCameraScroll : public engine::Component {
  public:
    static constexpr int kFingerCount = 2;
    // The opening framing: zoomed out to this many times the fitted half-height.
    static constexpr float kStartZoomOut = 1.34f;

    BgFarCamera* scBgFarCamera = nullptr;
    float maxOrthographicSize = 0.0f;
    float minOrthographicSize = 0.0f;
    float marginOrthographicsSize = 0.0f;
    float leftMoveLimit = 0.0f;
    float rightMoveLimit = 0.0f;
    float marginMoveX = 0.0f;
    bool isShake = false;
    float shakeTime = 0.5f;
    float shakeDeltaTime = 0.0f;
    engine::Vec3 realCameraPos{};
    engine::Camera* cameraThis = nullptr;
    std::array<engine::Vec3, kFingerCount> touchBeganWorldPos{};
    std::array<engine::Touch, kFingerCount> touchEvent{};
    std::array<bool, kFingerCount> isUiTouch{};
    int nowTouchCount = 0;
    bool reSetTouchBeganPos = false;
    float zoomTargetOrthoSize = 0.0f;
    float zoomSpeed = 0.05f;
    float zoomSmoothSpeed = 16.0f;
    bool isDragMoveSmooth = false;
    engine::Vec3 dragMoveSmoothDestination{};
    float drageCheckLimit = 0.1f;
    float dragSmoothSetDestinationSpeed = 30.0f;
    float dragSmoothBreakNum = 10.0f;
    float dragSmoothMoveSpeed = 1.0f;

    // The start step: the opening position and framing. Run when the scene starts and again when the
    // screen changes shape.
    void StartCamera();
    void Init();
    void SetCameraMoveLimit();
    // Back to the opening framing (a retry).
    void SetRetryState();
    void SetShakeCamera();
    void CorrectionCameraPosition();
    void TouchEventWork();
    void ZoomWork();
    // The one finger on the field drags; `finger` is 0 or 1.
    void DragMoveOneTouch(int finger);
    void DragMoveTowTouch();

    // The camera's finger (0 or 1) for an engine touch, or -1 for one the camera ignores.
    static int FingerSlot(const engine::Touch& touch);

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

  private:
    engine::Vec3 ScreenToWorld(engine::Vec2 screen) const;
    void MouseWork();
    void StartGlide(float offsetX);
    void DragMoveSmooth();
    void PlaceCamera();
    float HalfHeight() const;
    void SetHalfHeight(float halfHeight);

    std::array<int, kFingerCount> countedThisFrame_{};
};
