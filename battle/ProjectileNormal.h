#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "battle/ProjectileControl.h"
#include "engine/physics/TriggerListener.h"

class Base;

// A damaging projectile: it flies straight along the lane and the first opposing unit or base it
// touches takes the shooter's attack as it was at the shot (RANGED), or the area around the impact
// does (RANGEDWIDE); it vanishes without effect 10 % beyond the shooter's attack range. An allied
// shot carries the shooter's bonus slots for drain and shock.
class ProjectileNormal : public ProjectileControl, public engine::TriggerListener {
  public:
    std::int32_t atk = 0;
    eUnitAtkType unitAtkType = eUnitAtkType::NONE;
    float dmgRange = 0.0f;
    float endPosX = 0.0f;
    eUnitTeam team = eUnitTeam::ALLIANCE;
    const char* hitTagUnit = "";
    const char* hitTagBase = "";
    eUnitSkill unitSkill = eUnitSkill::NONE;
    float skDuration = 0.0f;
    float skTemp = 0.0f;
    // The allied shooter; reads as gone once it has left play.
    UnitHandle scShotUnit;
    std::array<eBonusAbility, 3> bonusAbility{eBonusAbility::NONE, eBonusAbility::NONE, eBonusAbility::NONE};
    std::array<eBonusAbilityType, 3> bonusAbilityType{eBonusAbilityType::NONE, eBonusAbilityType::NONE,
                                                      eBonusAbilityType::NONE};
    // The shooter's unit-wide bonus check, rolled at the shot: it lets every shock slot go off on a base.
    bool isBonusAbilityAct = false;
    bool isHit = false;

    void ShotProjectile(engine::Vec3 shotPos, Unit& scUnit, bool isActSkill) override;
    void OnTriggerEnter2D(engine::BoxCollider2D& other) override;

  protected:
    void StepShot() override;

  private:
    void HitUnit(Unit& unit);
    void HitBase(Base& base);
    float flightSpeed_ = 0.0f;
};
