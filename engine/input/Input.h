#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace engine {

// The frame's pointer, wheel and back-key state, fed by an injectable queue. The SDL backend, tools and
// tests all inject events the same way; BeginFrame (once per frame, before anything reads input) turns
// the queued events into this frame's state.
//
// Every event is kept: a finger changes phase at most once per frame, so a press and its release that
// arrive in the same frame are seen as Began in one frame and Ended in the next. When an event would be a
// second change for its finger (or a second back-key press), it and every later event wait for the next
// frame, so the order between fingers is kept too. Moves in one frame add up into one delta; a move
// right after a press waits for the next frame, so the press is seen where it happened.
//
// The left mouse button is finger kMouseFinger (0) in the touch list, so code written for touches works
// with a mouse. The backend numbers real touches from 1.
class Input {
  public:
    static Input& Instance();
    // No fingers, nothing queued, mouse at the origin.
    static void ResetForTests();

    static constexpr int kMouseFinger = 0;

    void InjectTouchDown(int fingerId, Vec2 position);
    void InjectTouchMove(int fingerId, Vec2 position);
    void InjectTouchUp(int fingerId, Vec2 position);
    // The system took the finger away (a call, a gesture); no click follows.
    void InjectTouchCancel(int fingerId);
    void InjectMouseDown(Vec2 position);
    // Moves the mouse; while the button is held this also moves finger kMouseFinger.
    void InjectMouseMove(Vec2 position);
    void InjectMouseUp(Vec2 position);
    // Wheel steps; positive y scrolls up.
    void InjectWheel(Vec2 delta);
    // The device back key (Escape on the desktop).
    void InjectBackKey();
    // A mouse press and release at one point: seen as Began, then Ended one frame later.
    void InjectTap(Vec2 position);
    // A keyboard key went down. Keys are named by their character: 'a'..'z' (lower case), '0'..'9' and
    // ' ' for the space bar, the codes SDL gives those keys too. A second press of a key in one frame
    // waits for the next frame, as the back key does.
    void InjectKeyDown(int key);

    void BeginFrame();

    std::size_t TouchCount() const { return touches_.size(); }
    // In the order the fingers came down. `index` must be below TouchCount().
    const Touch& GetTouch(std::size_t index) const { return touches_[index]; }
    const std::vector<Touch>& Touches() const { return touches_; }
    // nullptr when that finger is not on the screen this frame.
    const Touch* FindTouch(int fingerId) const;

    // Button 0 only (the left button); other buttons read false.
    bool GetMouseButton(int button) const { return button == 0 && mouseHeld_; }
    bool GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && mouseUp_; }
    Vec2 MousePosition() const { return mousePosition_; }
    Vec2 MouseScrollDelta() const { return wheel_; }
    // True in the frame the back key went down.
    bool BackKeyDown() const { return backDown_; }
    // True in the frame the key went down (see InjectKeyDown for the names).
    bool GetKeyDown(int key) const;

    // Events waiting for a later BeginFrame.
    std::size_t PendingCount() const { return queue_.size(); }

  private:
    enum class EventKind { Down, Move, Up, Cancel, Wheel, Back, Key };
    struct Event {
        EventKind kind = EventKind::Move;
        int fingerId = 0;
        bool mouse = false;
        Vec2 position;
    };

    void Queue(EventKind kind, int fingerId, bool mouse, Vec2 position);
    // False when the event must wait for the next frame.
    bool Apply(const Event& event);
    Touch* Find(int fingerId);

    std::vector<Event> queue_;
    std::vector<Touch> touches_;
    // Fingers whose phase changed in this frame.
    std::vector<int> changed_;
    // Keys that went down in this frame.
    std::vector<int> keysDown_;
    Vec2 mousePosition_;
    Vec2 wheel_;
    bool mouseHeld_ = false;
    bool mouseDown_ = false;
    bool mouseUp_ = false;
    bool backDown_ = false;
};

}  // namespace engine
