/*
 * Fires, moves and lands the damaging projectile. ShotProjectile copies the shooter's values into
 * the members, so flight and impact work from that snapshot, and only the handle to an allied
 * shooter is looked up again at the impact. StepShot moves the projectile along x, and
 * OnTriggerEnter2D sends a contact to HitUnit or HitBase by tag. Hit and miss both end in
 * ResetProjectile, after which the same object serves another shot.
 */
#include "battle/ProjectileNormal.h"

#include "battle/Base.h"
#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Node.h"

void ProjectileNormal::ShotProjectile(engine::Vec3 shotPos, Unit& scUnit, bool _isActSkill) {
    isUseAble = false;
    isActSkill = _isActSkill;
    team = scUnit.unitTeam;
    atk = scUnit.GetAtk();
    unitAtkType = scUnit.unitAtkType;
    dmgRange = scUnit.dmgRange;
    unitSkill = scUnit.unitSkill;
    skDuration = scUnit.skDuration;
    skTemp = scUnit.skTemp;
    // The range is signed, so an enemy's shot ends 10 % beyond its reach on the left.
    endPosX = shotPos.x + scUnit.atkRange * 1.1f;
    const bool ally = team == eUnitTeam::ALLIANCE;
    if (ally) {
        scShotUnit = UnitHandle(&scUnit);
        bonusAbility = scUnit.bonusAbility;
        bonusAbilityType = scUnit.bonusAbilityType;
        BattleManager* manager = BattleManager::Instance();
        isBonusAbilityAct = manager && manager->IsBonusAbilityApplyCheck(scUnit);
        hitTagUnit = BattleManager::tagNameEnemy;
        hitTagBase = BattleManager::tagNameBaseEnemy;
    } else {
        // The pooled object may still hold the shooter and bonus slots of an earlier allied shot,
        // so an enemy's shot clears them.
        scShotUnit.Reset();
        bonusAbility.fill(eBonusAbility::NONE);
        bonusAbilityType.fill(eBonusAbilityType::NONE);
        isBonusAbilityAct = false;
        hitTagUnit = BattleManager::tagNameAlliance;
        hitTagBase = BattleManager::tagNameBaseAlliance;
    }
    Launch(shotPos, ally);
    isHit = false;
    // The collider goes on only once the projectile is placed and isHit is cleared; a contact
    // before that would be dropped as a second hit.
    if (coll2D) coll2D->SetEnabled(true);
    flightSpeed_ = ally ? speed : -speed;
    ien_Shot.Start();
    // The first step is taken in the frame of the shot. The routine is started before it, so a
    // miss in this step stops it again.
    StepShot();
}

void ProjectileNormal::StepShot() {
    engine::Vec3 position = tr->Position();
    position.x += flightSpeed_ * DeltaTime();
    tr->SetPosition(position);
    // The sign of the speed picks the side. From x = 2 with range 5 the end is 7.5; with range -5
    // it is -3.5.
    const bool missed = flightSpeed_ >= 0.0f ? position.x > endPosX : position.x < endPosX;
    if (missed) ResetProjectile();
}

void ProjectileNormal::OnTriggerEnter2D(engine::BoxCollider2D& other) {
    if (isHit || isUseAble) return;
    engine::Node& node = other.Owner();
    if (node.CompareTag(hitTagUnit)) {
        if (Unit* unit = node.GetComponent<Unit>()) HitUnit(*unit);
    } else if (node.CompareTag(hitTagBase)) {
        if (Base* base = node.GetComponent<Base>()) HitBase(*base);
    }
}

void ProjectileNormal::HitUnit(Unit& unit) {
    BattleManager* manager = BattleManager::Instance();
    if (!manager) return;
    isHit = true;
    const engine::Vec3 at = unit.Position();
    if (unitAtkType == eUnitAtkType::RANGEDWIDE) {
        manager->SetRangeWideDamage(team, at, atk, dmgRange, unitSkill, skDuration, skTemp, isActSkill,
                                    scShotUnit.Get(), bonusAbility);
    } else {
        unit.Damage(atk);
        if (isActSkill) manager->UnitSkillApply(unit, unitSkill, skDuration, skTemp);
        if (team == eUnitTeam::ALLIANCE) {
            // Each slot is checked on its own: drain goes to the shooter, shock to the unit hit.
            for (int i = 0; i < static_cast<int>(bonusAbility.size()); ++i) {
                const eBonusAbility ability = bonusAbility[static_cast<std::size_t>(i)];
                if (manager->IsBonusAbilityApplyCheck(bonusAbility, i, eBonusAbilityType::DRAIN))
                    manager->BonusAbilityApply(ability, scShotUnit.Get(), nullptr, atk);
                else if (manager->IsBonusAbilityApplyCheck(bonusAbility, i, eBonusAbilityType::SHOCK))
                    manager->BonusAbilityApply(ability, &unit, nullptr, atk);
            }
        }
    }
    // The reset forgets the skill roll, so it must follow the last use of isActSkill.
    ResetProjectile();
    PlayHitEffect(&unit, at);
}

void ProjectileNormal::HitBase(Base& base) {
    BattleManager* manager = BattleManager::Instance();
    if (!manager) return;
    isHit = true;
    const engine::Vec3 at = base.wideDamageCheckPos;
    if (unitAtkType == eUnitAtkType::RANGEDWIDE) {
        manager->SetRangeWideDamage(team, at, atk, dmgRange, unitSkill, skDuration, skTemp, isActSkill,
                                    scShotUnit.Get(), bonusAbility);
    } else {
        base.Damage(atk);
        // A base takes no unit skill and no drain, and one roll made at the shot decides for all
        // shock slots.
        if (team == eUnitTeam::ALLIANCE && isBonusAbilityAct)
            for (std::size_t i = 0; i < bonusAbility.size(); ++i)
                if (bonusAbilityType[i] == eBonusAbilityType::SHOCK)
                    manager->BonusAbilityApply(bonusAbility[i], nullptr, &base, atk);
    }
    ResetProjectile();
    PlayHitEffect(nullptr, at);
}
