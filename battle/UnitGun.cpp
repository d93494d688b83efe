/*
 * The attack clip's event calls SetDamageGunRange, which strikes over atkRange through
 * StrikeForward, then applies an ally's bonus abilities and plays the muzzle flash.
 */
#include "battle/UnitGun.h"

#include "battle/Base.h"
#include "battle/BattleManager.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"

namespace {

constexpr float kMuzzleFlashOffset = 0.5f;

}  // namespace

bool UnitGun::CheckAttackAble() {
    return CheckForwardTarget();
}

void UnitGun::SetDamageGunRange() {
    BattleManager* manager = BattleManager::Instance();
    if (!manager) return;
    Unit* unitHit = nullptr;
    Base* baseHit = nullptr;
    const std::int32_t damage = StrikeForward(atkRange, unitHit, baseHit);
    // Asked once per shot for all slots together. DRAIN goes to the shooter and needs a unit hit;
    // SHOCK goes to what was hit, and the base is passed only when no unit was.
    if (unitTeam == eUnitTeam::ALLIANCE && manager->IsBonusAbilityApplyCheck(*this)) {
        for (std::size_t i = 0; i < bonusAbility.size(); ++i) {
            if (bonusAbilityType[i] == eBonusAbilityType::DRAIN && unitHit)
                manager->BonusAbilityApply(bonusAbility[i], this, nullptr, damage);
            else if (bonusAbilityType[i] == eBonusAbilityType::SHOCK && (unitHit || baseHit))
                manager->BonusAbilityApply(bonusAbility[i], unitHit, unitHit ? nullptr : baseHit, damage);
        }
    }
    // The flash plays on a miss too. From a muzzle at x 2.0 it appears at 2.5 for an ally, 1.5 for
    // an enemy.
    engine::Vec3 muzzle = trShotPos ? trShotPos->Position() : Position();
    muzzle.x += unitTeam == eUnitTeam::ALLIANCE ? kMuzzleFlashOffset : -kMuzzleFlashOffset;
    manager->EffectPlayNormal(eEffect::RIFLEMAN_Shot, muzzle, 0.0f);
}

void UnitGun::RegisterAnimationEvents() {
    Unit::RegisterAnimationEvents();
    trShotPos = Owner().FindDeep("trShotPos");
    if (!animator) return;
    animator->OnEvent("SetDamageGunRange", [this](const engine::AnimationEvent&) { SetDamageGunRange(); });
}
