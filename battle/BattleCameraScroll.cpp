/*
 * Pans and zooms the view over the battlefield. The input steps change realCameraPos and the
 * orthographic size; PlaceCamera then copies that position to the node, adds a shake to the copy
 * alone, and passes zoom and pan fractions to the far-background camera. The pan limits depend on
 * the current half-height, so a zoom must be followed by SetCameraMoveLimit and then
 * CorrectionCameraPosition. A glide begun by a released drag lives on across frames in
 * isDragMoveSmooth.
 */
#include "battle/BattleCameraScroll.h"

#include <cmath>

#include "battle/BattleCameraBgFar.h"
#include "battle/BattleCameraScale.h"
#include "battle/BattleManager.h"
#include "data/DefineClass.h"
#include "engine/backend/Camera.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/EventSystem.h"

namespace {

constexpr engine::Vec3 kStartPosition{5.12f, 3.2f, -500.0f};
constexpr float kPixelsPerUnit = 100.0f;
constexpr float kMaxZoomOut = 1.5f;
constexpr float kStartOffsetFromLeft = 1.0f;
constexpr float kHeightAboveCentre = 0.4f;
constexpr float kShakeReach = 0.02f;
constexpr float kWheelNotch = 6.0f;
// The field's width when no battle controller is loaded (a camera shown on its own).
constexpr float kDefaultMapWidth = 15.36f;
constexpr float kDefaultMapHeight = 6.4f;

bool Lifted(const engine::Touch& touch) {
    return touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
}

}  // namespace

int BattleCameraScroll::FingerSlot(const engine::Touch& touch) {
    // Screen finger 1 takes slot 0 and finger 2 slot 1; finger 3 would give 2, which is past the
    // arrays, so it becomes -1.
    const int slot = touch.fromMouse ? 0 : touch.fingerId - 1;
    return slot >= 0 && slot < kFingerCount ? slot : -1;
}

void BattleCameraScroll::Awake() {
    cameraThis = Owner().GetComponent<engine::Camera>();
    if (!cameraThis) cameraThis = &Owner().AddComponent<engine::Camera>();
}

void BattleCameraScroll::Start() {
    StartCamera();
}

void BattleCameraScroll::StartCamera() {
    Owner().SetPosition(kStartPosition);
    // StartCamera is public and may be called before Awake has found the camera.
    if (!cameraThis) Awake();
    Init();
}

float BattleCameraScroll::HalfHeight() const {
    return cameraThis ? cameraThis->OrthographicSize() : minOrthographicSize;
}

void BattleCameraScroll::SetHalfHeight(float halfHeight) {
    if (cameraThis) cameraThis->SetOrthographicSize(halfHeight);
}

void BattleCameraScroll::Init() {
    if (cameraThis)
        ScaleCamera::SetCamera(*cameraThis, ScalePolicy::FIXED_WIDTH,
                               static_cast<float>(DefineClass::SCREEN_WID),
                               static_cast<float>(DefineClass::SCREEN_HEI), kPixelsPerUnit);
    // The size is read back from the camera instead of calculated, so if the fit was refused the
    // camera's own size becomes the base for the zoom range.
    const float fitted = HalfHeight();
    zoomTargetOrthoSize = fitted;
    maxOrthographicSize = kMaxZoomOut * fitted;
    minOrthographicSize = fitted;
    SetHalfHeight(kStartZoomOut * fitted);
    marginOrthographicsSize = maxOrthographicSize - minOrthographicSize;
    isDragMoveSmooth = false;
    isShake = false;
    SetRetryState();
}

void BattleCameraScroll::SetRetryState() {
    SetHalfHeight(minOrthographicSize);
    // The target stays at the fitted size while the view opens 1.34 times wider, so the first
    // pinch eases in from the opening framing.
    zoomTargetOrthoSize = minOrthographicSize;
    SetHalfHeight(kStartZoomOut * minOrthographicSize);
    isDragMoveSmooth = false;
    reSetTouchBeganPos = false;
    // Has to follow the opening zoom, because the limits are taken from the current half-height;
    // the position below in turn starts from leftMoveLimit.
    SetCameraMoveLimit();
    const BattleManager* manager = BattleManager::Instance();
    const float mapHeight = manager ? manager->mapHeight : kDefaultMapHeight;
    realCameraPos = {leftMoveLimit + kStartOffsetFromLeft, mapHeight * 0.5f + kHeightAboveCentre,
                     Owner().Position().z};
    CorrectionCameraPosition();
    Owner().SetPosition(realCameraPos);
}

// Keeps the view's edges inside the field. With the default width of 15.36, an aspect of 1.6 and a
// half-height of 3.2, half the view is 5.12 wide, so the centre may move from 5.12 to 10.24.
void BattleCameraScroll::SetCameraMoveLimit() {
    const BattleManager* manager = BattleManager::Instance();
    const float mapWidth = manager ? manager->mapWidth : kDefaultMapWidth;
    const float halfWidth = engine::Screen::Instance().Aspect() * HalfHeight();
    leftMoveLimit = halfWidth;
    rightMoveLimit = mapWidth - halfWidth;
    // A field narrower than the view has no room to pan: the view stays on its middle.
    if (rightMoveLimit < leftMoveLimit) leftMoveLimit = rightMoveLimit = mapWidth * 0.5f;
    marginMoveX = rightMoveLimit - leftMoveLimit;
}

void BattleCameraScroll::CorrectionCameraPosition() {
    realCameraPos.x = engine::Clamp(realCameraPos.x, leftMoveLimit, rightMoveLimit);
}

void BattleCameraScroll::SetShakeCamera() {
    // A shake asked for while one is running starts its time again; the two do not add up.
    shakeDeltaTime = 0.0f;
    isShake = true;
}

engine::Vec3 BattleCameraScroll::ScreenToWorld(engine::Vec2 screen) const {
    if (!cameraThis) return {screen.x, screen.y, 0.0f};
    return cameraThis->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
}

void BattleCameraScroll::LateUpdate() {
    if (engine::Input::Instance().TouchCount() > 0)
        TouchEventWork();
    else
        MouseWork();
    // Runs after both input paths, so a shake and the far background go on in frames without
    // input.
    PlaceCamera();
}

void BattleCameraScroll::PlaceCamera() {
    engine::Vec3 placed = realCameraPos;
    if (isShake) {
        engine::Random& random = engine::Random::Instance();
        const float x = random.RangeFloat(0.0f, kShakeReach);
        const float y = random.RangeFloat(0.0f, kShakeReach);
        // The offset goes into the copy; added to realCameraPos it would pile up and make the view
        // drift.
        placed += engine::Vec3{x, y, 0.0f};
        shakeDeltaTime += engine::FrameClock::Instance().DeltaTime();
        if (shakeDeltaTime >= shakeTime) isShake = false;
    }
    Owner().SetPosition(placed);
    if (!scBgFarCamera) return;
    // 1 at the fitted size and 0 at the widest. At the opening zoom of 1.34 it is (1.5 - 1.34) /
    // 0.5 = 0.32.
    const float zoomIn = marginOrthographicsSize > 0.0f
                             ? (maxOrthographicSize - HalfHeight()) / marginOrthographicsSize
                             : 0.0f;
    // No room to pan: the far picture stays at its right end, as it does with the view at the right limit.
    const float fromRight = marginMoveX > 0.0f ? (rightMoveLimit - placed.x) / marginMoveX : 0.0f;
    scBgFarCamera->SetBgFarCarmera(zoomIn, fromRight);
}

void BattleCameraScroll::TouchEventWork() {
    engine::Input& input = engine::Input::Instance();
    nowTouchCount = 0;
    for (const engine::Touch& touch : input.Touches()) {
        const int slot = FingerSlot(touch);
        if (slot < 0) continue;
        const auto index = static_cast<std::size_t>(slot);
        if (touch.phase == engine::TouchPhase::Began) {
            isDragMoveSmooth = false;
            touchBeganWorldPos[index] = ScreenToWorld(touch.position);
            // Decided once, when the finger lands: a touch that began on a button stays ignored
            // even after it slides onto the field.
            isUiTouch[index] = engine::EventSystem::Instance().IsPointerOverUI(touch.fingerId);
        }
        touchEvent[index] = touch;
        // The slot is kept along with the count, so a lone finger in slot 1 still pans while the
        // finger in slot 0 holds a button.
        if (!isUiTouch[index] && nowTouchCount < kFingerCount)
            countedThisFrame_[static_cast<std::size_t>(nowTouchCount++)] = slot;
    }
    if (nowTouchCount == 1) {
        DragMoveOneTouch(countedThisFrame_[0]);
    } else if (nowTouchCount == 2) {
        // Zoom goes first, so the pan measures its world points with the new half-height.
        ZoomWork();
        DragMoveTowTouch();
    }
    if (isDragMoveSmooth) DragMoveSmooth();
}

void BattleCameraScroll::DragMoveOneTouch(int finger) {
    if (finger < 0 || finger >= kFingerCount) return;
    const auto index = static_cast<std::size_t>(finger);
    const engine::Touch& touch = touchEvent[index];
    // After a pinch the remaining finger's old anchor no longer fits the view; without a new one
    // the picture would jump.
    if (reSetTouchBeganPos) {
        reSetTouchBeganPos = false;
        touchBeganWorldPos[index] = ScreenToWorld(touch.position);
    }
    if (touch.phase == engine::TouchPhase::Moved) {
        // The anchor is not moved along: shifting the camera by the gap brings the anchor back
        // under the finger, so the next gap is just the new movement.
        const engine::Vec3 offset = touchBeganWorldPos[index] - ScreenToWorld(touch.position);
        realCameraPos.x += offset.x;
        CorrectionCameraPosition();
    } else if (touch.phase == engine::TouchPhase::Ended) {
        const engine::Vec3 offset = touchBeganWorldPos[index] - ScreenToWorld(touch.position);
        if (offset.x != 0.0f || offset.y != 0.0f) StartGlide(offset.x);
    }
}

void BattleCameraScroll::StartGlide(float offsetX) {
    isDragMoveSmooth = true;
    // The leftover offset is multiplied by 30 by default, so 0.5 units aims 15 units on. The aim
    // may lie outside the field; DragMoveSmooth clamps each step.
    dragMoveSmoothDestination = {realCameraPos.x + offsetX * dragSmoothSetDestinationSpeed, realCameraPos.y,
                                 realCameraPos.z};
}

void BattleCameraScroll::DragMoveSmooth() {
    const float t = engine::Clamp01(engine::FrameClock::Instance().DeltaTime() * dragSmoothMoveSpeed);
    realCameraPos.x = engine::Lerp(realCameraPos.x, dragMoveSmoothDestination.x, t);
    realCameraPos.y = engine::Lerp(realCameraPos.y, dragMoveSmoothDestination.y, t);
    realCameraPos.z = engine::Lerp(realCameraPos.z, dragMoveSmoothDestination.z, t);
    CorrectionCameraPosition();
    // The clamp above lands exactly on a limit, so equality is enough to notice the edge and end a
    // glide whose aim lies beyond it.
    const bool onLimit = realCameraPos.x <= leftMoveLimit || realCameraPos.x >= rightMoveLimit;
    // A partial step shrinks the gap without closing it, so the glide ends within a distance and
    // not on arrival.
    const bool near = std::fabs(realCameraPos.x - dragMoveSmoothDestination.x) <= dragSmoothBreakNum &&
                      std::fabs(realCameraPos.y - dragMoveSmoothDestination.y) <= dragSmoothBreakNum;
    if (onLimit || near) isDragMoveSmooth = false;
}

void BattleCameraScroll::ZoomWork() {
    const engine::Touch& first = touchEvent[0];
    const engine::Touch& second = touchEvent[1];
    // The fingers' previous distance is rebuilt from their deltas. Going from 200 to 180 apart
    // gives a change of 20, and at a zoomSpeed of 0.05 the target half-height grows by 1: pinching
    // together zooms out.
    const float before =
        ((first.position - first.deltaPosition) - (second.position - second.deltaPosition)).Length();
    const float now = (first.position - second.position).Length();
    const float change = before - now;
    if (change != 0.0f)
        zoomTargetOrthoSize =
            engine::Clamp(zoomTargetOrthoSize + change * zoomSpeed, minOrthographicSize, maxOrthographicSize);
    // Runs even when the fingers hold still, so the view keeps easing towards the target.
    const float t = engine::Clamp01(zoomSmoothSpeed * engine::FrameClock::Instance().DeltaTime());
    SetHalfHeight(engine::Lerp(HalfHeight(), zoomTargetOrthoSize, t));
    SetCameraMoveLimit();
    CorrectionCameraPosition();
    if (Lifted(first) || Lifted(second)) {
        reSetTouchBeganPos = true;
        // Stops the easing where it is, so the next pinch counts from the size on screen.
        zoomTargetOrthoSize = HalfHeight();
    }
}

void BattleCameraScroll::DragMoveTowTouch() {
    const float anchored = (touchBeganWorldPos[0].x + touchBeganWorldPos[1].x) * 0.5f;
    const float now =
        (ScreenToWorld(touchEvent[0].position).x + ScreenToWorld(touchEvent[1].position).x) * 0.5f;
    realCameraPos.x += anchored - now;
    CorrectionCameraPosition();
}

void BattleCameraScroll::MouseWork() {
    // The left button reaches the camera as finger 0 through the touch path (the engine lists it with the
    // touches), so only the wheel is left for here.
    const float wheel = engine::Input::Instance().MouseScrollDelta().y;
    if (wheel != 0.0f) {
        isDragMoveSmooth = false;
        // The wheel's sign alone matters, not its amount: a frame with wheel input changes the
        // half-height by 6 * 0.05 = 0.3 by default, wider for a negative value.
        const float step = kWheelNotch * zoomSpeed;
        const float halfHeight = engine::Clamp(HalfHeight() + (wheel < 0.0f ? step : -step),
                                               minOrthographicSize, maxOrthographicSize);
        SetHalfHeight(halfHeight);
        // A pinch that follows starts from here rather than gliding back to an older target.
        zoomTargetOrthoSize = halfHeight;
        SetCameraMoveLimit();
        CorrectionCameraPosition();
    }
    if (isDragMoveSmooth)
        DragMoveSmooth();
    else
        CorrectionCameraPosition();
}
