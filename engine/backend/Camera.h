#pragma once
#include "engine/core/Math.h"
#include "engine/render/Affine2.h"
#include "engine/render/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

// An orthographic camera looking along +z from its node: it shows the world rectangle centred on the
// node's x and y that is 2 x OrthographicSize() world units high and Aspect() times that wide, over its
// viewport of the window. Cameras paint in rising Depth(), each the world draw commands of the node
// layers in its culling mask, so a far-background camera (lower depth, its own layer) can move and zoom
// by less than the battle camera for a parallax effect. The interface draws over every camera.
class Camera : public Component {
  public:
    enum class ClearFlags { SolidColor, DepthOnly };

    Camera() = default;
    // A camera freed without being disabled first (a scene torn down in a test) leaves the registry too.
    ~Camera() override;

    static constexpr const char* kMainCameraTag = "MainCamera";

    // Half the height of the view in world units; values of 0 or less, or not finite, are ignored.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight);

    // Width over height of the view: the viewport's own shape unless one was set (a camera fitted with a
    // fixed aspect stretches the picture to its viewport).
    float Aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { aspect_ = 0.0f; }
    bool HasFixedAspect() const { return aspect_ > 0.0f; }

    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    // Bit n set: the camera shows nodes on layer n. Every layer by default.
    int CullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    bool Shows(int layer) const;

    ClearFlags GetClearFlags() const { return clearFlags_; }
    void SetClearFlags(ClearFlags flags) { clearFlags_ = flags; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color color) { background_ = color; }

    // The viewport as fractions of the window (lower left origin), held inside 0..1.
    Rect ViewportRect() const { return viewport_; }
    void SetViewportRect(Rect rect);
    // The viewport in window pixels (engine::Screen's size).
    Rect PixelRect() const;

    // World units to window pixels (lower left origin, y up), for the window size of engine::Screen.
    Affine2 WorldToScreen() const;
    // Pixels per world unit across and up.
    Vec2 PixelsPerUnit() const;
    // x and y through WorldToScreen; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The inverse: z of the result is the camera's z plus `screen.z`.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The world rectangle the camera shows.
    Rect WorldView() const;

    // The first enabled camera on an active node tagged kMainCameraTag, else nullptr.
    static Camera* Main();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    float orthographicSize_ = 5.0f;
    float aspect_ = 0.0f;
    float depth_ = 0.0f;
    int cullingMask_ = -1;
    ClearFlags clearFlags_ = ClearFlags::SolidColor;
    Color background_{0.19f, 0.30f, 0.47f, 1.0f};
    Rect viewport_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
