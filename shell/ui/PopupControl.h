#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string_view>

#include "data/Enums.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}
struct PopupData;

// The base of every popup: opened by PopUpManager::addPopDialog with a PopupData, answering through the
// record's delegate. Buttons of the popup's layout with the handler names "TouchOkButton",
// "TouchYesButton", "TouchNoButton" and "TouchBackButton" are bound to the operations of those names
// (press feedback on press and release, the answer on a click).
class PopupControl : public engine::Component {
  public:
    std::shared_ptr<PopupData> m_pPopupData;
    PopUpUI m_PopupID = PopUpUI::NORMALPOP;
    bool m_bInit = false;
    // Set when the popup was answered by the back key.
    bool m_bBackKey = false;

    PopUpUI popupID() const { return m_PopupID; }
    const std::shared_ptr<PopupData>& GetPopupData() const { return m_pPopupData; }
    // −10 minus the number of popups open once this one was added; the top popup has the lowest.
    int Depth() const { return m_nDepth; }
    void SetDepth(int depth) { m_nDepth = depth; }
    // True while the pop-in scale animation runs.
    bool IsPoppingIn() const;

    // Stores the record; popups override it to fill themselves and then call BringIn.
    virtual void initPopUp(std::shared_ptr<PopupData> data);
    // Removes the popup through the manager and drops the record.
    virtual void Release();
    // Shows the popup on top of its siblings with its pop-in: from scale 0 to POPUP_SCALE over 0.3 s of
    // real time with spring easing, so a paused or sped-up battle does not change it.
    virtual void BringIn();
    virtual void Dismiss();
    // Answers DISAGREE (the device back key and the popup's back button).
    virtual void TouchBackButton();
    virtual void TouchOkButton();
    virtual void TouchYesButton();
    virtual void TouchNoButton();
    virtual void TouchBtnDown(engine::Node& transform);
    virtual void TouchBtnUp(engine::Node& transform);

    // Runs the record's delegate, if any, with the result and then releases the popup. A popup that was
    // already answered answers no more, so a second tap in the same frame cannot run the delegate twice.
    void sendPopResult(PopResult result, std::any parameter);

    static constexpr float kPopInSeconds = 0.3f;

  protected:
    void Awake() override;
    // Binds the layout's buttons with this handler name: press feedback, then `onClick` on a click.
    int BindButton(std::string_view handlerName, std::function<void()> onClick);

  private:
    engine::Routine IE_PopIn();
    std::any PopupObject() const;

    int m_nDepth = -10;
    bool m_bAnswered = false;
    engine::RoutineHandle ien_PopIn;
};
