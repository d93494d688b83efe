#pragma once

namespace engine {

// The window's size in pixels and the user-interface canvas's height in canvas units. The backend sets
// the size when the window opens or changes; the canvas scaler sets the canvas height.
class Screen {
public:
    static Screen& Instance();
    static void ResetForTests();

    static constexpr int kDefaultWidth = 1024;
    static constexpr int kDefaultHeight = 640;
    static constexpr float kDefaultCanvasHeight = 640.0f;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Sizes below 1 pixel are ignored: a minimised window keeps its last shape for the layout.
    void SetSize(int width, int height);
    // Width over height in single precision, as the layout rules compare it.
    float Aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

    float CanvasHeight() const { return canvasHeight_; }
    // Non-finite or non-positive heights are ignored.
    void SetCanvasHeight(float height);

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    float canvasHeight_ = kDefaultCanvasHeight;
};

}  // namespace engine
