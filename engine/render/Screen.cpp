/*
 * Holds the one process-wide screen state and drops unusable values, keeping the previous ones.
 */
#include "engine/render/Screen.h"

#include <cmath>

namespace engine {

Screen& Screen::Instance() {
    static Screen instance;
    return instance;
}

void Screen::ResetForTests() { Instance() = Screen(); }

void Screen::SetSize(int width, int height) {
    // Keeps height_ at least 1, so Aspect() never divides by zero.
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
}

void Screen::SetCanvasHeight(float height) {
    if (!std::isfinite(height) || height <= 0.0f) return;
    canvasHeight_ = height;
}

}  // namespace engine
