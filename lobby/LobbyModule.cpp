#include "lobby/LobbyModule.h"

#include "lobby/DairyBonusPopControl.h"
#include "lobby/EndlessModeUI.h"
#include "lobby/LobbyBars.h"
#include "lobby/LobbyUI.h"
#include "lobby/WorldMapUI.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace LobbyModule {

void Register() {
    // Each lobby screen and popup adds its registration here as it is built.

    // The lobby, its bars and scenery, the world map, the endless screen and the daily bonus.
    UIManager::RegisterScreen<LobbyUI>(eUI_InfoType::LOBBY_MENU);
    UIManager::RegisterScreen<WorldMapUI>(eUI_InfoType::NORMALWORLD);
    UIManager::RegisterScreen<EndlessModeUI>(eUI_InfoType::ENDLESSMODE);
    PopUpManager::RegisterPopup<DairyBonusPopControl>(PopUpUI::DAIRYBONUSPOP);
    UIHooks& hooks = UIHooks::Instance();
    hooks.topBar = LobbyBars::MakeTopBarHook();
    hooks.bottomBar = LobbyBars::MakeBottomBarHook();
    hooks.lobbyScenery = LobbyBars::MakeSceneryHook();
}

void OnRecordLoaded() {
    // The lobby's answer to the record's requests (UserMain::setUi) is attached here once it is built.
}

}  // namespace LobbyModule
