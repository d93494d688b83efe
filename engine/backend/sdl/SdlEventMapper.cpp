/*
 * Translates one SDL event at a time into calls on the Input and Application singletons, and hands
 * back an Action for what the caller has to do itself: quit, switch fullscreen or react to a new
 * size. Pointer positions are scaled by the sizes stored in SetSizes, so those must be refreshed
 * after a resize or clicks land in the wrong place. Touches also go through a table of the fingers
 * now down, which maps SDL's ids to small numbers that hold from a finger's down event to its up
 * event.
 */
#include "engine/backend/sdl/SdlEventMapper.h"

#include <algorithm>

#include "engine/backend/Application.h"
#include "engine/input/Input.h"

namespace engine {

// A pair with a zero or negative side is ignored and the earlier pair stays, so MouseToPixels has
// no zero to divide by. The pairs are checked apart: 800 x 600 points with 0 x 0 pixels updates
// the window size alone.
void SdlEventMapper::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    if (windowWidth > 0 && windowHeight > 0) {
        windowWidth_ = static_cast<float>(windowWidth);
        windowHeight_ = static_cast<float>(windowHeight);
    }
    if (pixelWidth > 0 && pixelHeight > 0) {
        pixelWidth_ = static_cast<float>(pixelWidth);
        pixelHeight_ = static_cast<float>(pixelHeight);
    }
}

// With a window of 1024 x 640 points and 2048 x 1280 pixels both factors are 2, so the point (100,
// 50) becomes (200, 1280 - 100) = (200, 1180).
Vec2 SdlEventMapper::MouseToPixels(float x, float y) const {
    float sx = pixelWidth_ / windowWidth_, sy = pixelHeight_ / windowHeight_;
    return {x * sx, pixelHeight_ - y * sy};
}

// The window size in points plays no part here: on 2048 x 1280 pixels the touch (0.25, 0.25)
// becomes (512, 960).
Vec2 SdlEventMapper::TouchToPixels(float x, float y) const {
    return {x * pixelWidth_, (1.0f - y) * pixelHeight_};
}

// Both ids must match, as a finger id alone may repeat on another touch device. A finger already
// in the table keeps its number, even on a second down event.
int SdlEventMapper::FingerId(SDL_TouchID touch, SDL_FingerID finger, bool create) {
    for (const Finger& f : fingers_)
        if (f.touch == touch && f.finger == finger) return f.id;
    // A move or lift of a finger whose down event was not seen yields -1, and Handle drops it.
    if (!create) return -1;
    // The lowest number from 1 not in use, so a second finger is 2 however long the first is down.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
    fingers_.push_back({touch, finger, id});
    return id;
}

void SdlEventMapper::ReleaseFinger(int id) {
    std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
}

SdlEventMapper::Action SdlEventMapper::Handle(const SDL_Event& e) {
    Input& input = Input::Instance();
    switch (e.type) {
        case SDL_QUIT:
            return Action::Quit;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as mouse events on some systems; the finger events carry them already.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return Action::None;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.InjectMouseDown(
                    MouseToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            else
                input.InjectMouseUp(
                    MouseToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return Action::None;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return Action::None;
            input.InjectMouseMove(
                MouseToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return Action::None;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return Action::None;
            // A flipped ("natural") wheel reports reversed values; the sign turns them back, so a
            // step means the same under either setting.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.InjectWheel({e.wheel.preciseX * sign, e.wheel.preciseY * sign});
            return Action::None;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Mouse clicks made into touches by SDL are already the mouse finger.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return Action::None;
            int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return Action::None;
            Vec2 p = TouchToPixels(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERDOWN) {
                input.InjectTouchDown(id, p);
            } else if (e.type == SDL_FINGERMOTION) {
                input.InjectTouchMove(id, p);
            } else {
                input.InjectTouchUp(id, p);
                // The number is given up after the lift has been injected; from here the next
                // finger down may get it again.
                ReleaseFinger(id);
            }
            return Action::None;
        }
        case SDL_KEYDOWN: {
            // A held key counts as one press, because the system's repeats stop here.
            if (e.key.repeat) return Action::None;
            SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                input.InjectBackKey();
                return Action::None;
            }
            if (key == SDLK_F11) return Action::ToggleFullscreen;
            if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9) || key == SDLK_SPACE) {
                input.InjectKeyDown(static_cast<int>(key));
            } else if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
                // SDL numbers the keypad keys 1 to 9 in a row with 0 after 9, so 0 needs its own
                // branch. Keypad 3 gives '1' + 2 = '3', the same code as the digit in the main
                // row.
                input.InjectKeyDown('1' + static_cast<int>(key - SDLK_KP_1));
            } else if (key == SDLK_KP_0) {
                input.InjectKeyDown('0');
            }
            return Action::None;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    Application::Instance().NotifyPause(true);
                    return Action::None;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::Instance().NotifyPause(false);
                    return Action::None;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // SDL can send both events for one resize, so the caller must cope with Resized
                // twice in a row.
                case SDL_WINDOWEVENT_RESIZED:
                    return Action::Resized;
                default:
                    return Action::None;
            }
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            Application::Instance().NotifyPause(true);
            return Action::None;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::Instance().NotifyPause(false);
            return Action::None;
        default:
            return Action::None;
    }
}

}  // namespace engine
