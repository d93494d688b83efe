/*
 * Gives a screen its default showing, hiding and button feedback. BringIn ends in
 * UIManager::SetTopBotUI, which looks up the newest history entry by its kind, so the screen must
 * be in the manager's list and history, with set_BaseData done, before it is brought in. Dismiss
 * only deactivates the node and leaves list and history alone.
 */
#include "shell/ui/UIBase.h"

#include "data/DefineClass.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "shell/ui/StaticUtils.h"
#include "shell/ui/UIManager.h"

namespace {

// Every press and release handler of the screens, popups and bars changes the scale by this much.
constexpr float kPressScale = 0.08f;

}  // namespace

void UIBase::set_BaseData(eUI_Type uiType, eUI_InfoType infoType) {
    m_uiType = uiType;
    m_uiInfoType = infoType;
    m_Pos = Owner().LocalPosition();
}

void UIBase::BringIn() {
    m_bRun = true;
    engine::Node& node = Owner();
    node.SetActive(true);
    auto* rect = node.GetComponent<engine::RectTransform>();
    if (!rect) rect = &node.AddComponent<engine::RectTransform>();
    rect->StretchToParent();
    // Scale and position are written on each showing, so a screen that was moved or scaled comes
    // back in its normal place.
    node.SetLocalScale(engine::Vec3::One());
    node.SetLocalPosition(m_uiInfoType == eUI_InfoType::INTROTALKUI ? engine::Vec3::Zero()
                                                                    : DefineClass::UI_POSITION);
    UIManager::Instance().SetTopBotUI();
}

void UIBase::Dismiss() {
    m_bRun = false;
    Owner().SetActive(false);
}

void UIBase::TouchBtnDown(engine::Node& transform) {
    StaticUtils::ButtonSizeChange(transform, kPressScale, true);
}

void UIBase::TouchBtnUp(engine::Node& transform) {
    StaticUtils::ButtonSizeChange(transform, kPressScale, false);
}

int UIBase::BindButton(std::string_view handlerName, std::function<void()> onClick) {
    // The handler keeps this and a copy of onClick, so it may run only while the screen exists. A
    // press type other than down or up counts as a click, and an empty onClick is skipped.
    return engine::Button::Bind(Owner(), handlerName, [this, onClick](engine::Button& button, int pressType) {
        if (pressType == engine::Button::kPressDown)
            TouchBtnDown(button.Owner());
        else if (pressType == engine::Button::kPressUp)
            TouchBtnUp(button.Owner());
        else if (onClick)
            onClick();
    });
}
