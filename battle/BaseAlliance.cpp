/*
 * Leaves clamping and falling to WriteHp and picks only the end state, which is LOSE when there is
 * no manager.
 */
#include "battle/BaseAlliance.h"

#include "battle/BattleManager.h"

void BaseAlliance::set_hp(std::int32_t value) {
    const BattleManager* manager = BattleManager::Instance();
    const bool endless = manager && manager->isEndlessMode;
    WriteHp(value, endless ? eBattleState::GAMEOVER : eBattleState::LOSE);
}
