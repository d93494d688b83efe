/*
 * Converts between world units and window pixels, using the owner node's position, the half
 * height, the aspect and the viewport. The screen size is read anew on each call, so a resize
 * needs no notification here. Enabling and disabling keep the camera's entry in CameraRegistry,
 * which Main searches.
 */
#include "engine/backend/Camera.h"

#include <cmath>

#include "engine/backend/CameraRegistry.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"

namespace engine {

void Camera::SetOrthographicSize(float halfHeight) {
    if (std::isfinite(halfHeight) && halfHeight > 0.0f) orthographicSize_ = halfHeight;
}

float Camera::Aspect() const {
    if (aspect_ > 0.0f) return aspect_;
    Rect pixels = PixelRect();
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

void Camera::SetAspect(float aspect) {
    if (std::isfinite(aspect) && aspect > 0.0f) aspect_ = aspect;
}

bool Camera::Shows(int layer) const {
    // Shifting a 32-bit value by a negative count or by 32 or more is undefined, so such layers
    // count as hidden.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<unsigned>(cullingMask_) >> layer) & 1u;
}

void Camera::SetViewportRect(Rect rect) {
    float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
    float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
    // Edges are clamped rather than the size: x -0.25 with width 0.5 gives edges 0 and 0.25, so
    // width 0.25.
    viewport_ = {x0, y0, x1 > x0 ? x1 - x0 : 0.0f, y1 > y0 ? y1 - y0 : 0.0f};
}

Rect Camera::PixelRect() const {
    const Screen& screen = Screen::Instance();
    float w = static_cast<float>(screen.Width()), h = static_cast<float>(screen.Height());
    return {viewport_.x * w, viewport_.y * h, viewport_.width * w, viewport_.height * h};
}

Vec2 Camera::PixelsPerUnit() const {
    Rect pixels = PixelRect();
    float viewHeight = 2.0f * orthographicSize_;
    float viewWidth = viewHeight * Aspect();
    // A 1920x1080 viewport with half height 5 gives 1080 / 10 = 108 both ways; a fixed aspect of 1
    // makes it 192 across.
    return {viewWidth > 0.0f ? pixels.width / viewWidth : 0.0f, pixels.height / viewHeight};
}

Affine2 Camera::WorldToScreen() const {
    Rect pixels = PixelRect();
    Vec2 ppu = PixelsPerUnit();
    Vec3 eye = Owner().Position();
    Affine2 m;
    m.a = ppu.x;
    m.d = ppu.y;
    // Puts the eye at the viewport's centre: with 108 pixels per unit and eye x 2, tx is 960 - 216
    // = 744.
    m.tx = pixels.x + pixels.width * 0.5f - eye.x * ppu.x;
    m.ty = pixels.y + pixels.height * 0.5f - eye.y * ppu.y;
    return m;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 p = WorldToScreen().Apply({world.x, world.y});
    return {p.x, p.y, world.z - Owner().Position().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Affine2 m = WorldToScreen();
    Vec3 eye = Owner().Position();
    // An empty viewport has zero scale and cannot be inverted, so the eye's own coordinate is
    // returned.
    float x = m.a != 0.0f ? (screen.x - m.tx) / m.a : eye.x;
    float y = m.d != 0.0f ? (screen.y - m.ty) / m.d : eye.y;
    return {x, y, eye.z + screen.z};
}

Rect Camera::WorldView() const {
    Vec3 eye = Owner().Position();
    float h = 2.0f * orthographicSize_;
    float w = h * Aspect();
    return {eye.x - w * 0.5f, eye.y - h * 0.5f, w, h};
}

Camera* Camera::Main() {
    // Sorted runs in rising depth, so the lowest tagged camera wins.
    for (Camera* camera : CameraRegistry::Instance().Sorted())
        if (camera->Owner().CompareTag(kMainCameraTag)) return camera;
    return nullptr;
}

Camera::~Camera() { CameraRegistry::Instance().Remove(*this); }

void Camera::OnEnable() { CameraRegistry::Instance().Add(*this); }

void Camera::OnDisable() { CameraRegistry::Instance().Remove(*this); }

}  // namespace engine
