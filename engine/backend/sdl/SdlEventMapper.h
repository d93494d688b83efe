#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Turns SDL events into the engine's input and application notifications:
//   the left mouse button is finger 0 (Input's mouse finger); touches are fingers numbered from 1 in
//   the order they come down, their normalised positions turned into window pixels; the wheel goes in
//   as wheel steps (positive y is away from the user); Escape and the Android back key are the back key;
//   letters, digits (also of the keypad) and the space bar are key presses; focus lost, the window minimised
//   or the app sent to the background pauses the application, focus regained resumes it.
// Positions are window pixels with the origin at the lower left: mouse coordinates come in window points,
// scaled by the drawable size over the window size on high-DPI screens.
class SdlEventMapper {
  public:
    enum class Action { None, Quit, ToggleFullscreen, Resized };

    // The window's size in points and the drawable's size in pixels.
    void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    Action Handle(const SDL_Event& event);

    // The window point (upper left origin) in window pixels (lower left origin).
    Vec2 MouseToPixels(float x, float y) const;
    // The normalised touch point (0..1, upper left origin) in window pixels.
    Vec2 TouchToPixels(float x, float y) const;
    // Fingers down now.
    std::size_t FingerCount() const { return fingers_.size(); }

  private:
    struct Finger {
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
        int id = 0;
    };
    int FingerId(SDL_TouchID touch, SDL_FingerID finger, bool create);
    void ReleaseFinger(int id);

    float windowWidth_ = 1024.0f;
    float windowHeight_ = 640.0f;
    float pixelWidth_ = 1024.0f;
    float pixelHeight_ = 640.0f;
    std::vector<Finger> fingers_;
};

}  // namespace engine
