/*
 * Flies a healing shot along x towards one ally and heals it on passing. ShotProjectile does not
 * set scUnitHealTarget, so the caller must do so first; with an empty handle the first step
 * already ends the flight. Every step reads the ally's current x, so the shot turns round if the
 * ally gets behind it.
 */
#include "battle/ProjectileHeal.h"

#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "engine/scene/Node.h"

void ProjectileHeal::ShotProjectile(engine::Vec3 shotPos, Unit& scUnit, bool /*isActSkill*/) {
    isUseAble = false;
    amountHeal = scUnit.skTemp;
    Launch(shotPos, scUnit.unitTeam == eUnitTeam::ALLIANCE);
    ien_Shot.Start();
    StepShot();
}

void ProjectileHeal::StepShot() {
    Unit* target = scUnitHealTarget.Get();
    if (!target || target->IsDying()) {
        ResetProjectile();
        return;
    }
    engine::Vec3 position = tr->Position();
    const float targetX = target->Position().x;
    const bool movesRight = position.x <= targetX;
    position.x += (movesRight ? speed : -speed) * DeltaTime();
    tr->SetPosition(position);
    // From x 4.5 a step of 1.0 reaches 5.5 and passes an ally at 5.0. Landing exactly on 5.0 does
    // not count; the next step that moves it does.
    const bool passed = movesRight ? targetX < position.x : position.x < targetX;
    if (!passed) return;
    if (BattleManager* manager = BattleManager::Instance())
        manager->UnitSkillApply(*target, eUnitSkill::HEAL, 0.0f, amountHeal);
    PlayHitEffect(target, target->Position());
    ResetProjectile();
}
