/*
 * Joins the shared interface's bars and the lobby scenery to the hooks through which other code
 * reaches them. A bar is looked up by name on each call, so no pointer to it is kept here. The
 * scenery is held by a reference, next to a count of the screens covering it, and its cameras draw
 * only while that count is 0.
 */
#include "lobby/LobbyBars.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "lobby/BotUIControl.h"
#include "lobby/LobbyBg.h"
#include "lobby/TopUIControl.h"
#include "lobby/UIEffectControl.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

// Gives nullptr both when there is no menu layer and when the layer has no such node.
engine::Node* Bar(const char* name) {
    engine::Node* menu = UIManager::Instance().MenuLayer();
    return menu ? menu->Find(name) : nullptr;
}

template <class T>
T* Control(const char* name, bool make) {
    // An existing control is returned as it is, so repeated calls never add a second one. With
    // make false, a bar without its control gives nullptr.
    engine::Node* bar = Bar(name);
    if (!bar) return nullptr;
    T* control = bar->GetComponent<T>();
    if (!control && make) control = &bar->AddComponent<T>();
    return control;
}

class TopBarHook final : public ITopBar {
  public:
    void setUIType(eTopUIType type) override {
        if (TopUIControl* top = Control<TopUIControl>("TopUI", true)) top->SetTopUIType(type);
    }
    void setUIText() override {
        if (TopUIControl* top = Control<TopUIControl>("TopUI", true)) top->setUIText();
    }
    void UpdatePlayerInfo() override {
        if (TopUIControl* top = Control<TopUIControl>("TopUI", true)) top->UserInfoUpdate();
    }
    void ResetTopUI() override {
        // A reset has nothing to do on a bar without its control, so none is made for it here.
        if (TopUIControl* top = Control<TopUIControl>("TopUI", false)) top->Init();
    }
    void RestartEffect() override {
        if (TopUIControl* top = Control<TopUIControl>("TopUI", false))
            if (UIEffectControl* effects = top->UIEffectCont.Get()) effects->ScaleEffects();
    }
};

class BottomBarHook final : public IBottomBar {
  public:
    void CheckEndlessModeBtn() override {
        if (BotUIControl* bottom = Control<BotUIControl>("BotUI", true)) bottom->checkEndlssMode();
    }
    void setUIText() override {
        if (BotUIControl* bottom = Control<BotUIControl>("BotUI", true)) bottom->setUiText();
    }
};

class SceneryHook final : public ILobbyScenery {
  public:
    void SetSceneryActive(bool active) override {
        // Only switching on may make the scenery; switching off before it exists does nothing.
        if (active)
            LobbyBars::MakeScenery().setActive(true);
        else if (LobbyBg* bg = LobbyBars::Scenery())
            bg->setActive(false);
    }
    void ResetCameras() override {
        if (LobbyBg* bg = LobbyBars::Scenery()) {
            bg->InitBgFarCamera();
            bg->InitBgCamera();
        }
    }
};

engine::ComponentRef<LobbyBg> s_scenery;
int s_covers = 0;

}  // namespace

void LobbyBars::Attach() {
    Control<TopUIControl>("TopUI", true);
    Control<BotUIControl>("BotUI", true);
}

TopUIControl* LobbyBars::Top() {
    return Control<TopUIControl>("TopUI", false);
}

BotUIControl* LobbyBars::Bottom() {
    return Control<BotUIControl>("BotUI", false);
}

LobbyBg* LobbyBars::Scenery() {
    return s_scenery.Get();
}

LobbyBg& LobbyBars::MakeScenery() {
    if (LobbyBg* bg = s_scenery.Get()) return *bg;
    LobbyBg& bg = LobbyBg::Create(engine::SceneManager::Instance().Persistent());
    s_scenery = &bg;
    // Screens may have covered the scenery before it was made, so the count so far is applied at
    // once.
    bg.SetDrawn(s_covers == 0);
    return bg;
}

void LobbyBars::CoverScenery(bool covered) {
    // Calls must come in pairs. Two screens raise the count to 2; when one goes it is 1 and the
    // scenery stays undrawn, and at 0 it draws again. A surplus uncover is held at 0, so it cannot
    // cancel a later cover.
    s_covers = std::max(0, s_covers + (covered ? 1 : -1));
    if (LobbyBg* bg = s_scenery.Get()) bg->SetDrawn(s_covers == 0);
}

void LobbyBars::ResetForTests() {
    s_scenery.Reset();
    s_covers = 0;
}

bool LobbyBars::SceneryCovered() {
    return s_covers > 0;
}

std::shared_ptr<ITopBar> LobbyBars::MakeTopBarHook() {
    return std::make_shared<TopBarHook>();
}

std::shared_ptr<IBottomBar> LobbyBars::MakeBottomBarHook() {
    return std::make_shared<BottomBarHook>();
}

std::shared_ptr<ILobbyScenery> LobbyBars::MakeSceneryHook() {
    return std::make_shared<SceneryHook>();
}
