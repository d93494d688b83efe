/*
 * Lands close-range hits from animation events: CheckAttackAble looks for a target ahead, and the
 * clip then calls the strike methods by event name. SetDamageMelee strikes one body itself and
 * follows with bonus abilities, while the wide strike is left wholly to the battle manager.
 */
#include "battle/UnitMelee.h"

#include "battle/Base.h"
#include "battle/BattleManager.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"

bool UnitMelee::CheckAttackAble() {
    return CheckForwardTarget();
}

void UnitMelee::SetDamageMelee() {
    BattleManager* manager = BattleManager::Instance();
    if (!manager) return;
    Unit* unitHit = nullptr;
    Base* baseHit = nullptr;
    // What the hit dealt, before a power-up this swing may start: drain and shock work from it.
    const std::int32_t damage = StrikeForward(dmgRange, unitHit, baseHit);
    // The strike above counts for either side; bonus abilities go on for ALLIANCE units only.
    if (unitTeam != eUnitTeam::ALLIANCE) return;
    for (int i = 0; i < static_cast<int>(bonusAbility.size()); ++i) {
        const eBonusAbility ability = bonusAbility[static_cast<std::size_t>(i)];
        // Drain needs a struck unit, shock takes a unit or a base. With only a base hit, the null
        // unitHit skips the drain check and the slot is tried as SHOCK; a slot that passes as
        // DRAIN is not tried again.
        if (unitHit && manager->IsBonusAbilityApplyCheck(*this, i, eBonusAbilityType::DRAIN))
            manager->BonusAbilityApply(ability, this, nullptr, damage);
        else if ((unitHit || baseHit) &&
                 manager->IsBonusAbilityApplyCheck(*this, i, eBonusAbilityType::SHOCK))
            manager->BonusAbilityApply(ability, unitHit, baseHit, damage);
    }
}

void UnitMelee::SetDamageMeleeWide() {
    if (BattleManager* manager = BattleManager::Instance()) manager->SetMeleeWideDamage(*this);
}

void UnitMelee::SetAttackEffect(eEffect effect) {
    BattleManager* manager = BattleManager::Instance();
    if (!manager) return;
    const engine::Vec3 at = tr->LocalPosition();
    // A tower at x 5, y 0 shows this at x 3.8, y 0.5. Effects other than the two named here play
    // nothing.
    if (effect == eEffect::COBRATOWER_Skill)
        manager->EffectPlayNormal(effect, at + engine::Vec3{-1.2f, 0.5f, 0.0f}, 2.0f);
    else if (effect == eEffect::FROSTTOWER_Skill)
        manager->EffectPlayNormal(effect, at + engine::Vec3{0.0f, 0.5f, 0.0f}, 2.0f);
}

void UnitMelee::RegisterAnimationEvents() {
    Unit::RegisterAnimationEvents();
    if (!animator) return;
    animator->OnEvent("SetDamageMelee", [this](const engine::AnimationEvent&) { SetDamageMelee(); });
    animator->OnEvent("SetDamageMeleeWide", [this](const engine::AnimationEvent&) { SetDamageMeleeWide(); });
    animator->OnEvent("SetAttackEffect", [this](const engine::AnimationEvent& event) {
        if (auto effect = EnumFromName<eEffect>(event.stringParameter)) SetAttackEffect(*effect);
    });
}
