#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/ComponentRef.h"
#include "engine/ui/GraphicCollector.h"

namespace engine {

class Button;
class Graphic;

// Routes the frame's pointers to the interface. A pointer reaches the top-most raycast target under it
// (canvas order, then hierarchy order, as drawn), and through it the nearest enabled button on that
// node or above it. A target with no button above it, such as a popup's dimming backdrop, swallows the
// pointer, and so does a button that is not interactable. The button a pointer went down on gets
// kPressDown, then kPressUp when the pointer lets go or is cancelled, and kClick only when it lets go
// over that same button.
class EventSystem {
  public:
    static EventSystem& Instance();
    // Forgets every pressed pointer.
    static void ResetForTests();

    // Once per frame, after Input::BeginFrame.
    void Process();

    // The top-most raycast target at the window point (pixels), or nullptr.
    const Graphic* Raycast(Vec2 screen);
    // The button a pointer at that point would press (interactable or not), or nullptr.
    Button* ButtonAt(Vec2 screen);
    // Whether a finger that is on the screen this frame is over any raycast target.
    bool IsPointerOverUI(int fingerId);
    bool IsPointerOverUI(Vec2 screen) { return Raycast(screen) != nullptr; }

  private:
    struct Press {
        int fingerId = 0;
        ComponentRef<Button> button;
    };

    // The graphics as they stand now; collected again after any handler ran, as handlers open and
    // close interface.
    const GraphicCollector& Graphics();
    Button* ButtonFor(const Graphic* graphic) const;
    void Deliver(Button& button, int pressType);
    Press* FindPress(int fingerId);

    GraphicCollector graphics_;
    bool stale_ = true;
    std::vector<Press> presses_;
};

}  // namespace engine
