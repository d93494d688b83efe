/*
 * Turns a design size in pixels into an orthographic half-height and gives it to a camera, fixing
 * the camera's aspect first for EXACT_FIT and STRETCH.
 */
#include "battle/BattleCameraScale.h"

#include "engine/backend/Camera.h"
#include "engine/render/Screen.h"

float ScaleCamera::HalfHeight(ScalePolicy scalePolicy, float desWidth, float desHeight, float pixelsToUnits,
                              float screenAspect) {
    if (desHeight <= 0.0f || pixelsToUnits <= 0.0f || screenAspect <= 0.0f) return 0.0f;
    const float showHeight = desHeight * 0.5f / pixelsToUnits;
    const float designAspect = desWidth / desHeight;
    const float showWidth = showHeight * designAspect / screenAspect;
    switch (scalePolicy) {
        case ScalePolicy::EXACT_FIT:
        case ScalePolicy::NO_BORDER:
            // Picks the smaller of the two half-heights. A 1024 x 640 design at 100 pixels per
            // unit has an aspect of 1.6 and needs 3.2 by height; on a 2:1 screen the width asks
            // for 3.2 * 1.6 / 2 = 2.56, so 2.56 is returned.
            return screenAspect < designAspect ? showHeight : showWidth;
        case ScalePolicy::FIXED_WIDTH:
            return showWidth;
        case ScalePolicy::FIXED_HEIGHT:
        case ScalePolicy::STRETCH:
            return showHeight;
        default:
            return 0.0f;
    }
}

void ScaleCamera::SetCamera(engine::Camera& _camera, ScalePolicy scalePolicy, float desWidth, float desHeight,
                            float pixelsToUnits) {
    const float screenAspect = engine::Screen::Instance().Aspect();
    if ((scalePolicy == ScalePolicy::EXACT_FIT || scalePolicy == ScalePolicy::STRETCH) && desHeight > 0.0f)
        _camera.SetAspect(desWidth / desHeight);
    _camera.SetOrthographicSize(HalfHeight(scalePolicy, desWidth, desHeight, pixelsToUnits, screenAspect));
}
