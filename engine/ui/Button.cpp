#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

void Button::Press(int pressType) {
    if (!handler_) {
        Log::Debug("Button " + Owner().Path() + ": no handler bound for '" + handlerName_ + "'");
        return;
    }
    // The handler may rebind or destroy this button; it runs from a copy.
    Handler handler = handler_;
    handler(*this, pressType);
}

int Button::Bind(Node& root, std::string_view handlerName, const Handler& handler) {
    int bound = 0;
    for (Button* button : root.GetComponentsInChildren<Button>(true)) {
        if (button->handlerName_ != handlerName) continue;
        button->handler_ = handler;
        ++bound;
    }
    return bound;
}

}  // namespace engine
