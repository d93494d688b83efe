#pragma once
#include <functional>
#include <map>

#include "data/Enums.h"

namespace engine {
class Node;
}
class UIBase;
class PopupControl;

// Which class controls each kind of screen and popup. The template gives the layout; the class
// registered for the kind is added to the template's root when the screen or popup is made (unless
// the layout already carries one). Later layers register their screens and popups at start-up, through
// UIManager::RegisterScreen<T> and PopUpManager::RegisterPopup<T>, without changing this layer.
class UIClassRegistry {
  public:
    using ScreenFactory = std::function<UIBase&(engine::Node& root)>;
    using PopupFactory = std::function<PopupControl&(engine::Node& root)>;

    static UIClassRegistry& Instance();
    // Back to this layer's own classes: NormalPopControl for NORMALPOP and BIGPOP.
    static void ResetForTests();

    void SetScreen(eUI_InfoType kind, ScreenFactory factory);
    void SetPopup(PopUpUI kind, PopupFactory factory);
    // nullptr when nothing is registered for the kind.
    const ScreenFactory* FindScreen(eUI_InfoType kind) const;
    const PopupFactory* FindPopup(PopUpUI kind) const;

  private:
    UIClassRegistry();
    void RegisterOwnClasses();

    std::map<eUI_InfoType, ScreenFactory> screens_;
    std::map<PopUpUI, PopupFactory> popups_;
};
