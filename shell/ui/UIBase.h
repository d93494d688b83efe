#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "data/Enums.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}
struct UISaveForm;

// The base of every full screen: made from its template by UIManager, stacked in its history, brought
// in and dismissed. Screens derive from it and override BringIn (and the result screen refreshValue).
class UIBase : public engine::Component {
  public:
    bool m_bRun = false;
    // For a screen's own first-time set-up.
    bool m_bInit = false;
    eUI_Type m_uiType = eUI_Type::MENUUI;
    eUI_InfoType m_uiInfoType = eUI_InfoType::MAX;
    // The local position the screen had when it was registered.
    engine::Vec3 m_Pos;
    std::shared_ptr<UISaveForm> m_SaveFormData;

    // Stores family and kind and remembers the current local position.
    virtual void set_BaseData(eUI_Type uiType, eUI_InfoType infoType);
    // Shows the screen over its whole parent, a little below the centre (the intro talk at the centre),
    // and fits the bars and backdrop to it.
    virtual void BringIn();
    virtual void Dismiss();
    virtual void refreshValue() {}
    // Runs as the screen is destroyed by a close.
    virtual void backPopUp() {}
    virtual void Save_UI() {}
    virtual void Load_UI() {}
    virtual bool Check_BackKeyEvent() { return true; }
    // Press feedback of the screen's buttons.
    virtual void TouchBtnDown(engine::Node& transform);
    virtual void TouchBtnUp(engine::Node& transform);

  protected:
    // Binds the buttons of this screen whose handler name is `handlerName`: press and release give the
    // press feedback, a click runs `onClick`. Returns how many buttons were bound.
    int BindButton(std::string_view handlerName, std::function<void()> onClick);
};
