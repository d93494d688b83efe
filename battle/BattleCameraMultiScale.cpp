/*
 * Fits the main camera once, when the component starts; fields changed later have no effect, and a
 * missing camera is logged and left alone.
 */
#include "battle/BattleCameraMultiScale.h"

#include "battle/BattleCameraScale.h"
#include "engine/backend/Camera.h"
#include "engine/core/Log.h"

void MultiScaleCamera::Start() {
    if (scalePolicy == ScalePolicy::SHOW_ALL) return;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Debug("MultiScaleCamera: no main camera to fit");
        return;
    }
    ScaleCamera::SetCamera(*camera, scalePolicy, desiredWidth, desiredHeight, pixelsToUnits);
}
