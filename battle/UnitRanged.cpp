/*
 * Turns animation events into shots and muzzle effects; the event's string names the projectile or
 * effect, and a name outside the enum does nothing. Both start at trShotPos, or at the unit's own
 * position when the model has no such node.
 */
#include "battle/UnitRanged.h"

#include "battle/BattleManager.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"

bool UnitRanged::CheckAttackAble() {
    return CheckForwardTarget();
}

void UnitRanged::ShotProjectile(eProjectileType type) {
    BattleManager* manager = BattleManager::Instance();
    if (!manager) return;
    const bool isActSkill = manager->IsUnitSkillApplyCheck(*this);
    // No target is handed over, only the skill roll made just above.
    manager->ProjectileFire(type, trShotPos ? trShotPos->Position() : Position(), *this, nullptr, isActSkill);
}

void UnitRanged::ShotEffectPlayNormal(eEffect effect) {
    BattleManager* manager = BattleManager::Instance();
    if (!manager) return;
    manager->EffectPlayNormal(effect, trShotPos ? trShotPos->Position() : Position(), 0.0f,
                              effect == eEffect::CANNONTOWER_Ready);
}

void UnitRanged::RegisterAnimationEvents() {
    Unit::RegisterAnimationEvents();
    // Looked up before the animator check, so the muzzle is set even on a unit without an
    // animator.
    trShotPos = Owner().FindDeep("trShotPos");
    if (!animator) return;
    animator->OnEvent("ShotProjectile", [this](const engine::AnimationEvent& event) {
        if (auto type = EnumFromName<eProjectileType>(event.stringParameter)) ShotProjectile(*type);
    });
    animator->OnEvent("ShotEffectPlayNormal", [this](const engine::AnimationEvent& event) {
        if (auto effect = EnumFromName<eEffect>(event.stringParameter)) ShotEffectPlayNormal(*effect);
    });
}
