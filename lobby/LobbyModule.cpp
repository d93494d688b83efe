#include "lobby/LobbyModule.h"

// ---- Lobby, bars, scenery, world map, endless screen, daily bonus ----
#include "lobby/DairyBonusPopControl.h"
#include "lobby/EndlessModeUI.h"
#include "lobby/LobbyBars.h"
#include "lobby/LobbyUI.h"
#include "lobby/WorldMapUI.h"
#include "shell/ui/UIHooks.h"
// ---- Stage entry, army and result ----
#include "lobby/ArmyUnitInfoUI.h"
#include "lobby/EndlessUnlockPopControl.h"
#include "lobby/LobbyProgressUi.h"
#include "lobby/RateOurGame.h"
#include "lobby/ResultClearUI.h"
#include "lobby/StageInfoEnterUI.h"
#include "lobby/UnlockInfoPopControl.h"
#include "progress/UserMain.h"
#include "shell/ui/PopUpManager.h"

// ---- Shop, information, upgrades, coin and jewel shop ----
#include "lobby/BonusAbilityPop.h"
#include "lobby/CashShopUI.h"
#include "lobby/CoinJewelShopPopControl.h"
#include "lobby/ETCInfoUI.h"
#include "lobby/ShopListItemPopControl.h"
#include "lobby/SkillInfoUI.h"
#include "lobby/UnitInfoUI.h"
#include "lobby/UnitSkillShopUI.h"
#include "shell/ui/UIManager.h"

namespace LobbyModule {

void Register() {
    // Each lobby screen and popup adds its registration here as it is built.

    // ---- Lobby, bars, scenery, world map, endless screen, daily bonus ----
    UIManager::RegisterScreen<LobbyUI>(eUI_InfoType::LOBBY_MENU);
    UIManager::RegisterScreen<WorldMapUI>(eUI_InfoType::NORMALWORLD);
    UIManager::RegisterScreen<EndlessModeUI>(eUI_InfoType::ENDLESSMODE);
    PopUpManager::RegisterPopup<DairyBonusPopControl>(PopUpUI::DAIRYBONUSPOP);
    UIHooks& hooks = UIHooks::Instance();
    hooks.topBar = LobbyBars::MakeTopBarHook();
    hooks.bottomBar = LobbyBars::MakeBottomBarHook();
    hooks.lobbyScenery = LobbyBars::MakeSceneryHook();

    // ---- Stage entry, army and result ----
    UIManager::RegisterScreen<StageInfoEnterUI>(eUI_InfoType::STAGEINFOENTER);
    UIManager::RegisterScreen<ArmyUnitInfoUI>(eUI_InfoType::ARMYUNITINFOUI);
    UIManager::RegisterScreen<Result_Clear>(eUI_InfoType::RESULT_CLEAR);
    PopUpManager::RegisterPopup<UnlockInfoPopControl>(PopUpUI::UNLOCKINFOPOP);
    PopUpManager::RegisterPopup<EndlessUnlockPopControl>(PopUpUI::ENDLESSUNLOCKPOP);

    // ---- Shop, information, upgrades, coin and jewel shop ----
    UIManager::RegisterScreen<UnitSkillShopUI>(eUI_InfoType::SHOPUI);
    UIManager::RegisterScreen<CashShopUI>(eUI_InfoType::CASHSHOPUI);
    UIManager::RegisterScreen<UnitInfoUI>(eUI_InfoType::UNITINFOUI);
    UIManager::RegisterScreen<SkillInfoUI>(eUI_InfoType::SKILLINFOUI);
    UIManager::RegisterScreen<ETCInfoUI>(eUI_InfoType::ETCINFOUI);
    PopUpManager::RegisterPopup<ShopListItemPopControl>(PopUpUI::SHOPLISTITEMPOP);
    PopUpManager::RegisterPopup<CoinJewelShopPopControl>(PopUpUI::COINJEWELSHOPPOP);
    UIManager::RegisterScreen<BonusAbilitiesRateUI>(eUI_InfoType::BONUSABILITIESUI);
    PopUpManager::RegisterPopup<BonusAbilityPopControl>(PopUpUI::BONUSABILITYPOP);
    PopUpManager::RegisterPopup<BonusAbilitiesPopControl>(PopUpUI::BONUSABILITIESRATESPOP);
}

void OnRecordLoaded() {
    // The lobby's answer to the record's requests (UserMain::setUi) is attached here once it is built.

    // ---- Stage entry, army and result ----
    UserMain& user = UserMain::Instance();
    user.setUi(&LobbyProgressUi::Instance());
    if (user.hasStore()) RateOurGame::CountRun(user.store());
}

}  // namespace LobbyModule
