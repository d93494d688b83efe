/*
 * Carries a popup from its opening to its single answer. The manager hands over the record through
 * initPopUp, BringIn shows the node and starts the scale routine, and Dismiss hides it while
 * another popup is on top. The four answer buttons end in sendPopResult, which calls the record's
 * delegate and then releases the popup through the manager.
 */
#include "shell/ui/PopupControl.h"

#include "data/DefineClass.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/StaticUtils.h"
#include "shell/ui/TransType.h"
#include "shell/ui/UIHooks.h"

namespace {

constexpr float kPressScale = 0.08f;

}  // namespace

void PopupControl::Awake() {
    BindButton("TouchOkButton", [this] { TouchOkButton(); });
    BindButton("TouchYesButton", [this] { TouchYesButton(); });
    BindButton("TouchNoButton", [this] { TouchNoButton(); });
    BindButton("TouchBackButton", [this] { TouchBackButton(); });
}

// Any press type other than down or up counts as the click, and an empty onClick then does
// nothing.
int PopupControl::BindButton(std::string_view handlerName, std::function<void()> onClick) {
    return engine::Button::Bind(Owner(), handlerName, [this, onClick](engine::Button& button, int pressType) {
        if (pressType == engine::Button::kPressDown)
            TouchBtnDown(button.Owner());
        else if (pressType == engine::Button::kPressUp)
            TouchBtnUp(button.Owner());
        else if (onClick)
            onClick();
    });
}

void PopupControl::initPopUp(std::shared_ptr<PopupData> data) {
    m_pPopupData = std::move(data);
}

void PopupControl::Release() {
    PopUpManager::Instance().releasePopUp(this);
    m_pPopupData.reset();
}

void PopupControl::BringIn() {
    engine::Node& node = Owner();
    if (!node.ActiveSelf()) node.SetActive(true);
    // LOGOPOP is only activated: its size, position and sibling order are left alone here, and no
    // pop-in runs.
    if (m_PopupID == PopUpUI::LOGOPOP) return;
    auto* rect = node.GetComponent<engine::RectTransform>();
    if (!rect) rect = &node.AddComponent<engine::RectTransform>();
    rect->StretchToParent();
    node.SetLocalScale({0.0f, 0.0f, 1.0f});
    node.SetAsLastSibling();
    node.SetLocalPosition(m_PopupID == PopUpUI::MOREGAMEPOPUP ? engine::Vec3::Zero()
                                                              : DefineClass::POPUP_POSITION);
    engine::Scheduler& scheduler = engine::Scheduler::Instance();
    scheduler.Stop(ien_PopIn);
    ien_PopIn = scheduler.Start(node.Id(), IE_PopIn());
}

bool PopupControl::IsPoppingIn() const {
    return engine::Scheduler::Instance().IsRunning(ien_PopIn);
}

// Progress is elapsed time over 0.3 s, so 0.15 s gives 0.5 and a late frame at 0.35 s is clamped
// to 1. The scale is written before the end test, so the last value set is the one for exactly 1.
engine::Routine PopupControl::IE_PopIn() {
    float elapsed = 0.0f;
    for (;;) {
        float t = engine::Clamp01(elapsed / kPopInSeconds);
        float s = TransType::spring(0.0f, DefineClass::POPUP_SCALE, t);
        Owner().SetLocalScale({s, s, 1.0f});
        if (t >= 1.0f) break;
        co_await engine::NextFrame();
        elapsed += engine::FrameClock::Instance().UnscaledDeltaTime();
    }
}

// The popup stays in the manager's list; BringIn activates it again once it is back on top.
void PopupControl::Dismiss() {
    engine::Scheduler::Instance().Stop(ien_PopIn);
    Owner().SetActive(false);
}

std::any PopupControl::PopupObject() const {
    return m_pPopupData ? m_pPopupData->m_PopupObject : std::any{};
}

void PopupControl::TouchBackButton() {
    // Set before the answer goes out, so that the delegate can already read it.
    m_bBackKey = true;
    UIHooks::Instance().PlaySound(eSound::Common_button);
    sendPopResult(PopResult::DISAGREE, PopupObject());
}

void PopupControl::TouchOkButton() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    sendPopResult(PopResult::OK, PopupObject());
}

void PopupControl::TouchYesButton() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    sendPopResult(PopResult::YES, PopupObject());
}

void PopupControl::TouchNoButton() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    sendPopResult(PopResult::NO, PopupObject());
}

void PopupControl::TouchBtnDown(engine::Node& transform) {
    StaticUtils::ButtonSizeChange(transform, kPressScale, true);
}

void PopupControl::TouchBtnUp(engine::Node& transform) {
    StaticUtils::ButtonSizeChange(transform, kPressScale, false);
}

void PopupControl::sendPopResult(PopResult result, std::any parameter) {
    if (m_bAnswered) return;
    // Set before the delegate runs, so an answer given from inside it returns at once.
    m_bAnswered = true;
    // The delegate may open another popup or close this one; the record stays alive for the call.
    std::shared_ptr<PopupData> data = m_pPopupData;
    if (data && data->m_ResultDel) data->m_ResultDel(result, std::move(parameter));
    // If the delegate already closed this popup, the manager finds no entry and does nothing; if
    // it opened another, that one stays on top and pops in again.
    Release();
}
