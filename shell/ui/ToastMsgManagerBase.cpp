/*
 * Keeps a fixed pool of toast lines under the manager's node and recycles them for messages. Awake
 * fills the pool with hidden lines and then lets the derived class shift the whole node through
 * Place, so the lines move with it as children. ShowToastMsg creates nothing; it only picks among
 * those lines.
 */
#include "shell/ui/ToastMsgManagerBase.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TemplateLoader.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

void ToastMsgManagerBase::Awake() {
    engine::TemplateLoader& loader = engine::TemplateLoader::Instance();
    listPanelToastMsg.reserve(msgCount);
    for (int i = 0; i < msgCount; ++i) {
        engine::Node& line = loader.Instantiate(kToastPath, Owner());
        line.SetActive(false);
        line.SetLocalPosition(engine::Vec3::Zero());
        line.SetLocalScale(engine::Vec3::One());
        // A template without a toastMsg component gets one here, since the pool refers to lines
        // through that component.
        toastMsg* toast = line.GetComponent<toastMsg>();
        if (!toast) toast = &line.AddComponent<toastMsg>();
        listPanelToastMsg.emplace_back(toast);
    }
    Place();
}

bool ToastMsgManagerBase::InLobbyStates() {
    const UIHooks& hooks = UIHooks::Instance();
    // MainState is read only once a main controller exists; without one the answer is false.
    return hooks.HasMain() && EnumToInt(hooks.MainState()) <= EnumToInt(eMainState::MENU);
}

void ToastMsgManagerBase::MoveBy(float dy) {
    engine::Vec3 p = Owner().LocalPosition();
    Owner().SetLocalPosition({p.x, p.y + dy, p.z});
}

void ToastMsgManagerBase::ShowToastMsg(bool isWarning, std::string text, float showTime) {
    toastMsg* chosen = nullptr;
    toastMsg* highest = nullptr;
    float highestY = 0.0f;
    for (const auto& ref : listPanelToastMsg) {
        toastMsg* line = ref.Get();
        // A reference turns null once its line is gone; such a line is skipped.
        if (!line) continue;
        if (line->isUseAble) {
            if (!chosen) chosen = line;
            continue;
        }
        line->MoveUp(gebY);
        if (line->PosY() > highestY) {
            highestY = line->PosY();
            highest = line;
        }
    }
    // Only a line strictly above 0 counts as highest. If no line is idle and none is that high,
    // the first pool entry is reused, and that may be gone too, hence the second check.
    if (!chosen)
        chosen = highest ? highest : (listPanelToastMsg.empty() ? nullptr : listPanelToastMsg[0].Get());
    if (!chosen) {
        engine::Log::Debug("ToastMsgManager: no toast line for \"" + text + "\"");
        return;
    }
    chosen->ShowMsg(isWarning, std::move(text), showTime);
}

engine::Node& ToastMsgManagerBase::CreateHost(const char* name, bool battleLayer) {
    const UIHooks& hooks = UIHooks::Instance();
    engine::Node* parent = nullptr;
    if (battleLayer && hooks.InGame() && hooks.battle) parent = hooks.battle->BattleUILayer();
    if (!parent) parent = UIManager::Instance().ToastLayer();
    if (!parent) parent = &UIManager::Instance().Owner();
    engine::Node& node = parent->CreateChild(name);
    node.AddComponent<engine::RectTransform>().StretchToParent();
    return node;
}
