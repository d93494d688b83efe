#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {

class Node;

// A pressable control. The event system gives its handler the press type: kPressDown when a pointer
// goes down on it, kPressUp when that pointer lets go (wherever it is then), kClick after kPressUp when
// it let go over this same button. Layouts name the handler ("TouchOkButton"); the code that controls
// the layout binds a function to that name.
class Button : public Component {
  public:
    static constexpr int kPressDown = 0;
    static constexpr int kPressUp = 1;
    static constexpr int kClick = 2;

    using Handler = std::function<void(Button& button, int pressType)>;

    bool Interactable() const { return interactable_; }
    // A button that is not interactable still catches pointers (it is on top), but gets no presses.
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    const std::string& HandlerName() const { return handlerName_; }
    void SetHandlerName(std::string name) { handlerName_ = std::move(name); }
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    bool HasHandler() const { return static_cast<bool>(handler_); }

    // Runs the handler with this press type (a debug-log line when none is bound). The event system
    // calls it; tools and tests may too.
    void Press(int pressType);

    // Binds `handler` to every button at or below `root` (inactive ones included) whose handler name is
    // `handlerName`; returns how many.
    static int Bind(Node& root, std::string_view handlerName, const Handler& handler);

  private:
    bool interactable_ = true;
    std::string handlerName_;
    Handler handler_;
};

}  // namespace engine
