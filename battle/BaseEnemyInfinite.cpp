/*
 * Every write puts the hit points back to hpMax, so a hit gives an effect and a report but no
 * shake, blink or health bar.
 */
#include "battle/BaseEnemyInfinite.h"

#include "battle/BattleManager.h"

void BaseEnemyInfinite::set_hp(std::int32_t /*value*/) {
    iHp = hpMax;
}

void BaseEnemyInfinite::Damage(std::int32_t _damage) {
    BattleManager* manager = BattleManager::Instance();
    if (!manager || manager->battleState != eBattleState::PLAY) return;
    manager->EffectPlayNormal(eEffect::Hit_B, wideDamageCheckPos, 0.0f);
    ReportDamage(_damage, iHp);
}
