/*
 * Turns the frame's touches into button presses, releases and clicks. Process looks up the button
 * under a new touch, remembers it per finger in presses_, and reports the release to that
 * remembered button, whatever lies under the finger by then. The collected graphics are marked
 * stale at the start of Process and before each delivery, so the next lookup collects them afresh.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace engine {

EventSystem& EventSystem::Instance() {
    static EventSystem instance;
    return instance;
}

void EventSystem::ResetForTests() {
    Instance().presses_.clear();
    Instance().stale_ = true;
}

const GraphicCollector& EventSystem::Graphics() {
    if (stale_) {
        graphics_.Collect();
        stale_ = false;
    }
    return graphics_;
}

// Entries are in paint order, so walking backwards meets the top-most graphic first. Activity is
// tested again because the collected list may be older than the last change.
const Graphic* EventSystem::Raycast(Vec2 screen) {
    const auto& entries = Graphics().Entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const Graphic* graphic = it->graphic;
        if (graphic->RaycastTarget() && graphic->IsActiveAndEnabled() && graphic->Contains(screen))
            return graphic;
    }
    return nullptr;
}

// Climbs from the graphic's own node towards the root. A disabled button is passed over for one
// further up, while a non-interactable one still ends the climb.
Button* EventSystem::ButtonFor(const Graphic* graphic) const {
    if (!graphic) return nullptr;
    for (const Node* node = &graphic->Owner(); node; node = node->Parent()) {
        if (auto* button = node->GetComponent<Button>(); button && button->IsActiveAndEnabled())
            return button;
    }
    return nullptr;
}

Button* EventSystem::ButtonAt(Vec2 screen) {
    return ButtonFor(Raycast(screen));
}

bool EventSystem::IsPointerOverUI(int fingerId) {
    const Touch* touch = Input::Instance().FindTouch(fingerId);
    return touch && IsPointerOverUI(touch->position);
}

EventSystem::Press* EventSystem::FindPress(int fingerId) {
    for (Press& press : presses_)
        if (press.fingerId == fingerId) return &press;
    return nullptr;
}

void EventSystem::Deliver(Button& button, int pressType) {
    // Whatever the handler changes, later pointers of this frame must see it.
    stale_ = true;
    button.Press(pressType);
}

void EventSystem::Process() {
    // Layouts and activity may have changed since the last frame.
    stale_ = true;
    const std::vector<Touch>& touches = Input::Instance().Touches();
    for (std::size_t i = 0; i < touches.size(); ++i) {
        const Touch touch = touches[i];
        switch (touch.phase) {
            case TouchPhase::Began: {
                Button* target = ButtonAt(touch.position);
                // The null target is still recorded, so this touch stays bound to no button and
                // its release delivers nothing.
                if (target && !target->Interactable()) target = nullptr;
                if (Press* press = FindPress(touch.fingerId))
                    press->button = target;
                else
                    presses_.push_back(Press{touch.fingerId, target});
                if (target) Deliver(*target, Button::kPressDown);
                break;
            }
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                Press* press = FindPress(touch.fingerId);
                if (!press) break;
                Button* pressed = press->button.Get();
                // The press is forgotten before any handler runs, even when its button has gone or
                // been disabled meanwhile.
                std::erase_if(presses_, [&](const Press& p) { return p.fingerId == touch.fingerId; });
                if (!pressed || !pressed->IsActiveAndEnabled()) break;
                // Where the pointer let go is judged before the release handler changes anything.
                bool overSame = touch.phase == TouchPhase::Ended && ButtonAt(touch.position) == pressed;
                // The release handler may destroy or disable the button, so it is fetched and
                // checked again before the click.
                ComponentRef<Button> keep(pressed);
                Deliver(*pressed, Button::kPressUp);
                if (Button* still = keep.Get();
                    overSame && still && still->Interactable() && still->IsActiveAndEnabled())
                    Deliver(*still, Button::kClick);
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                break;
        }
    }
}

}  // namespace engine
