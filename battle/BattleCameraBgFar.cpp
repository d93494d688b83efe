/*
 * Fits the camera to the far picture, then maps the battle camera's zoom and position onto a small
 * range of its own. StartCamera measures the fitted view, derives the zoom range from it and
 * leaves the camera zoomed in. SetBgFarCarmera relies on those values, so it must come after. Both
 * go from zoom to view size to move limits, since each is computed from the one before.
 */
#include "battle/BattleCameraBgFar.h"

#include "battle/BattleCameraScale.h"
#include "battle/BattleManager.h"
#include "engine/backend/Camera.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"

namespace {

constexpr engine::Vec3 kStartPosition{20.27f, 14.9f, -500.0f};
constexpr float kPixelsPerUnit = 100.0f;
// The fit leaves a quarter unit of the far picture outside each edge, room for the slide and zoom.
constexpr float kEdgeTrim = 0.5f;

}  // namespace

void BgFarCamera::Awake() {
    cameraThis = Owner().GetComponent<engine::Camera>();
    if (!cameraThis) cameraThis = &Owner().AddComponent<engine::Camera>();
}

void BgFarCamera::Start() {
    StartCamera();
}

float BgFarCamera::HalfHeight() const {
    return cameraThis ? cameraThis->OrthographicSize() : 0.0f;
}

void BgFarCamera::SetViewSize() {
    cameraViewHeight = 2.0f * HalfHeight();
    cameraViewWidth = cameraViewHeight * (cameraThis ? cameraThis->Aspect() : 1.0f);
}

void BgFarCamera::SetMoveLimit() {
    const float slide = (totalShowBgWidth - cameraViewWidth) * 0.5f;
    leftMoveLimit = initCameraPos.x - slide;
    rightMoveLimit = initCameraPos.x + slide;
    marginMoveX = rightMoveLimit - leftMoveLimit;
}

// Can be repeated, because position, sizes and limits are all set again from the constants and the
// sprite.
void BgFarCamera::StartCamera() {
    if (!cameraThis) Awake();
    Owner().SetPosition(kStartPosition);
    initCameraPos = kStartPosition;
    const BattleManager* manager = BattleManager::Instance();
    const engine::SpriteRenderer* far = manager ? manager->sprBattleBgFar : nullptr;
    trBgFar = far ? &far->Owner() : nullptr;
    bgFarSize = far ? far->Size() : engine::Vec2{};
    setZoomInOutSize = 0.5f;
    addTotalShowBgWidth = 0.2f;
    cameraViewWidth = cameraViewHeight = 0.0f;
    if (bgFarSize.x > kEdgeTrim && bgFarSize.y > kEdgeTrim)
        ScaleCamera::SetCamera(*cameraThis, ScalePolicy::NO_BORDER,
                               (bgFarSize.x - kEdgeTrim) * kPixelsPerUnit,
                               (bgFarSize.y - kEdgeTrim) * kPixelsPerUnit, kPixelsPerUnit);
    else
        engine::Log::Debug("BgFarCamera: no far background to frame; the camera keeps its size");
    SetViewSize();
    totalShowBgWidth = cameraViewWidth + addTotalShowBgWidth;
    if (trBgFar) {
        const engine::Vec3 eye = Owner().Position();
        // Lowers the picture by half its extra height, which puts a centred picture's top edge at
        // the top of the view: 12 units tall in a view of 10, it moves down 1. This needs the
        // fitted view height, so it comes before the zoom in.
        trBgFar->SetPosition({eye.x, eye.y - (bgFarSize.y - cameraViewHeight) * 0.5f, 0.0f});
    }
    totalShowBgWidth = cameraViewWidth + addTotalShowBgWidth;
    maxOrthographicSize = HalfHeight();
    minOrthographicSize = maxOrthographicSize - 0.5f * setZoomInOutSize;
    marginOrthographicsSize = maxOrthographicSize - minOrthographicSize;
    if (cameraThis) cameraThis->SetOrthographicSize(minOrthographicSize);
    SetViewSize();
    SetMoveLimit();
}

// With a maximum size of 5, zoom 0 gives 5 and zoom 1 gives 4.75. The total width is taken from
// the current view, so the slide stays 0.1 to either side: x runs from 20.37 at 0 to 20.17 at 1.
void BgFarCamera::SetBgFarCarmera(float _persentOrthographic, float _persentMoveX) {
    if (cameraThis)
        cameraThis->SetOrthographicSize(maxOrthographicSize - marginOrthographicsSize * _persentOrthographic);
    SetViewSize();
    totalShowBgWidth = cameraViewWidth + addTotalShowBgWidth;
    SetMoveLimit();
    Owner().SetPosition({rightMoveLimit - marginMoveX * _persentMoveX, initCameraPos.y, initCameraPos.z});
}
