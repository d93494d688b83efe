/*
 * Each attack check searches afresh for an ally to heal and keeps it in scUnitHealTarget; the
 * attack clip's ShotProjectile event later aims at that stored ally.
 */
#include "battle/UnitHealer.h"

#include "battle/BattleManager.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"

bool UnitHealer::CheckAttackAble() {
    BattleManager* manager = BattleManager::Instance();
    if (!manager) return false;
    scUnitHealTarget = UnitHandle(manager->SearchHealUnit(unitTeam, Position(), atkRange));
    if (scUnitHealTarget) {
        ChangeState(eUnitState::ATTACK);
        return true;
    }
    // Reached only with nobody to heal: an opponent ahead makes this return true as well, but the
    // healer stands in IDLE and no clip fires.
    isRayAttackCheck = CastForward(atkRange);
    if (!isRayAttackCheck) return false;
    // Asking for IDLE again would restart the idle clip every frame.
    if (unitState != eUnitState::IDLE) ChangeState(eUnitState::IDLE);
    return true;
}

void UnitHealer::ShotProjectile(eProjectileType type) {
    BattleManager* manager = BattleManager::Instance();
    if (!manager) return;
    // The ally may have left play since the check, in which case Get() passes null.
    manager->ProjectileFire(type, trShotPos ? trShotPos->Position() : Position(), *this,
                            scUnitHealTarget.Get(), false);
}

void UnitHealer::RegisterAnimationEvents() {
    Unit::RegisterAnimationEvents();
    trShotPos = Owner().FindDeep("trShotPos");
    if (!animator) return;
    animator->OnEvent("ShotProjectile", [this](const engine::AnimationEvent& event) {
        if (auto type = EnumFromName<eProjectileType>(event.stringParameter)) ShotProjectile(*type);
    });
}
