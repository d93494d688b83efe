/*
 * Turns queued input events into the state that is read during one frame. The Inject methods only
 * append to queue_; BeginFrame ages the touches, clears the per-frame state and then hands events
 * to Apply in order until one returns false. That event and those behind it stay in queue_ for the
 * next BeginFrame. changed_ holds the fingers that went down or up in this frame and makes Apply
 * postpone a second change. The mouse button runs through the same touch list as finger
 * kMouseFinger, with its own flags beside it.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

Input& Input::Instance() {
    static Input instance;
    return instance;
}

void Input::ResetForTests() {
    Input& input = Instance();
    input.queue_.clear();
    input.touches_.clear();
    input.changed_.clear();
    input.keysDown_.clear();
    input.mousePosition_ = {};
    input.wheel_ = {};
    input.mouseHeld_ = input.mouseDown_ = input.mouseUp_ = input.backDown_ = false;
}

void Input::Queue(EventKind kind, int fingerId, bool mouse, Vec2 position) {
    queue_.push_back(Event{kind, fingerId, mouse, position});
}

void Input::InjectTouchDown(int fingerId, Vec2 position) {
    Queue(EventKind::Down, fingerId, false, position);
}
void Input::InjectTouchMove(int fingerId, Vec2 position) {
    Queue(EventKind::Move, fingerId, false, position);
}
void Input::InjectTouchUp(int fingerId, Vec2 position) {
    Queue(EventKind::Up, fingerId, false, position);
}
void Input::InjectTouchCancel(int fingerId) {
    Queue(EventKind::Cancel, fingerId, false, {});
}
void Input::InjectMouseDown(Vec2 position) {
    Queue(EventKind::Down, kMouseFinger, true, position);
}
void Input::InjectMouseMove(Vec2 position) {
    Queue(EventKind::Move, kMouseFinger, true, position);
}
void Input::InjectMouseUp(Vec2 position) {
    Queue(EventKind::Up, kMouseFinger, true, position);
}
// The delta travels in the event's position field; the finger number has no effect on a wheel
// event.
void Input::InjectWheel(Vec2 delta) {
    Queue(EventKind::Wheel, 0, false, delta);
}
void Input::InjectBackKey() {
    Queue(EventKind::Back, 0, false, {});
}

void Input::InjectKeyDown(int key) {
    Queue(EventKind::Key, key, false, {});
}

bool Input::GetKeyDown(int key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void Input::InjectTap(Vec2 position) {
    InjectMouseDown(position);
    InjectMouseUp(position);
}

Touch* Input::Find(int fingerId) {
    for (Touch& touch : touches_)
        if (touch.fingerId == fingerId) return &touch;
    return nullptr;
}

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& touch : touches_)
        if (touch.fingerId == fingerId) return &touch;
    return nullptr;
}

bool Input::Apply(const Event& event) {
    const bool changedThisFrame =
        std::find(changed_.begin(), changed_.end(), event.fingerId) != changed_.end();
    switch (event.kind) {
        case EventKind::Down: {
            // Checked before anything is altered, because the same event is applied again next
            // frame.
            if (changedThisFrame) return false;
            if (event.mouse) {
                mousePosition_ = event.position;
                mouseHeld_ = true;
                mouseDown_ = true;
            }
            if (Touch* held = Find(event.fingerId)) {
                // A second press of a finger that is already down carries no new information.
                held->position = event.position;
                return true;
            }
            touches_.push_back(Touch{event.fingerId, TouchPhase::Began, event.position, {}, event.mouse});
            changed_.push_back(event.fingerId);
            return true;
        }
        case EventKind::Move: {
            if (event.mouse) {
                mousePosition_ = event.position;
                // Without the button, a mouse move changes only the pointer position.
                if (!mouseHeld_) return true;
            }
            Touch* touch = Find(event.fingerId);
            if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled)
                return true;
            // The press is seen where it happened; the move follows in the next frame.
            if (touch->phase == TouchPhase::Began) {
                // Undoes the assignment above, so the pointer too stays at the press point until
                // the move is applied.
                if (event.mouse) mousePosition_ = touch->position;
                return false;
            }
            // Moves from 10 to 14 and then to 20 on one axis add 4 and 6 to a delta of 10.
            touch->deltaPosition += event.position - touch->position;
            touch->position = event.position;
            if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
            return true;
        }
        case EventKind::Up:
        case EventKind::Cancel: {
            if (changedThisFrame) return false;
            Touch* touch = Find(event.fingerId);
            if (event.mouse) {
                mousePosition_ = event.position;
                if (mouseHeld_) mouseUp_ = true;
                mouseHeld_ = false;
            }
            if (!touch) return true;
            if (event.kind == EventKind::Up) {
                touch->deltaPosition += event.position - touch->position;
                touch->position = event.position;
                touch->phase = TouchPhase::Ended;
            } else {
                // A cancel carries no position, so the touch keeps its last one.
                touch->phase = TouchPhase::Canceled;
            }
            // Moves are not recorded here, so a move and the release after it can share a frame.
            changed_.push_back(event.fingerId);
            return true;
        }
        case EventKind::Wheel:
            wheel_ += event.position;
            return true;
        case EventKind::Back:
            if (backDown_) return false;
            backDown_ = true;
            return true;
        case EventKind::Key:
            if (GetKeyDown(event.fingerId)) return false;
            keysDown_.push_back(event.fingerId);
            return true;
    }
    return true;
}

void Input::BeginFrame() {
    // Lifted touches stay in the list for one frame so that readers can see their last phase.
    std::erase_if(touches_, [](const Touch& touch) {
        return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    // Must come before the events are applied, or last frame's changes would hold them back.
    changed_.clear();
    keysDown_.clear();
    // mouseHeld_ is left out, as a press can last over many frames.
    mouseDown_ = mouseUp_ = backDown_ = false;
    wheel_ = {};

    // For a queued press and release, the first frame applies the press and stops at the release;
    // the second makes the touch Stationary, then Ended; the third removes it.
    std::size_t applied = 0;
    while (applied < queue_.size() && Apply(queue_[applied])) ++applied;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
}

}  // namespace engine
