/*
 * Turns a click into the PAUSE state, but only from PLAY: in another state, or without a battle
 * manager, the click ends before the select sound.
 */
#include "battle/BtnPause.h"

#include "battle/BattleManager.h"
#include "battle/BattleMenus.h"
#include "engine/scene/Node.h"

void BtnPause::Awake() {
    if (!tr) tr = &Owner();
    BattleMenus::Bind(Owner(), "OnBtnPause", [this] { OnBtnPause(2); });
}

void BtnPause::OnBtnPause(int type) {
    if (!BattleMenus::Clicked(tr, type)) return;
    BattleManager* manager = BattleManager::Instance();
    if (!manager || manager->battleState != eBattleState::PLAY) return;
    BattleMenus::PlaySelect();
    manager->SetBattleState(eBattleState::PAUSE);
}
