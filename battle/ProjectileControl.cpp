/*
 * Holds what both kinds of projectile share: one-time setup, launch, the stepping of a due flight,
 * and the return to the pool. Prepare has to come before the first launch, because Launch uses the
 * node pointer and the two scales that it caches. A flight then runs from Launch through repeated
 * StepRoutines calls until a subclass calls ResetProjectile.
 */
#include "battle/ProjectileControl.h"

#include "battle/BattleManager.h"
#include "engine/core/FrameClock.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Node.h"

void ProjectileControl::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    engine::Node& node = Owner();
    tr = &node;
    coll2D = node.GetComponent<engine::BoxCollider2D>();
    scaleRight = node.LocalScale();
    // Only x is mirrored: a template scale of (2, 2, 1) becomes (-2, 2, 1) facing left.
    scaleLeft = {-scaleRight.x, scaleRight.y, scaleRight.z};
    // ownDriver_ is not cleared again, so Launch keeps a unit-following projectile out of the
    // shared group.
    if (FollowsUnit()) {
        ownDriver_ = true;
        StartRoutineDriver(node.Id());
    }
    ResetProjectile();
}

void ProjectileControl::ResetProjectile() {
    ien_Shot.Stop();
    LeaveRoutineGroup();
    scUnitHealTarget.Reset();
    isActSkill = false;
    if (coll2D) coll2D->SetEnabled(false);
    Owner().SetActive(false);
    const BattleManager* manager = BattleManager::Instance();
    Owner().SetPosition(manager ? manager->resetPos : engine::Vec3{0.0f, -15.0f, 0.0f});
    isUseAble = true;
}

void ProjectileControl::Launch(engine::Vec3 shotPos, bool facesRight) {
    isUseAble = false;
    // Stepped by the battle's group while it flies; one without a battle (a test's own) drives itself.
    if (!ownDriver_) {
        if (BattleManager* manager = BattleManager::Instance()) {
            manager->projectileRoutines.Start(manager->Owner().Id());
            JoinRoutineGroup(manager->projectileRoutines);
        } else {
            // This also lasts: later launches skip the group even if a battle exists by then.
            ownDriver_ = true;
            StartRoutineDriver(Owner().Id());
        }
    }
    // Placed and turned while still inactive, so it does not show at the parking place first.
    tr->SetPosition(shotPos);
    tr->SetLocalScale(facesRight ? scaleRight : scaleLeft);
    Owner().SetActive(true);
}

float ProjectileControl::DeltaTime() const {
    return engine::FrameClock::Instance().DeltaTime();
}

void ProjectileControl::StepRoutines() {
    if (ien_Shot.Due()) StepShot();
}

void ProjectileControl::PlayHitEffect(Unit* target, engine::Vec3 position) const {
    if (BattleManager* manager = BattleManager::Instance())
        manager->PlayProjectileHitEffect(projectileType, target, position);
}
