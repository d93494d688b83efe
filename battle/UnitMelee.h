#pragma once
#include "battle/Unit.h"

class Base;

// A unit that fights at close range: it engages the first opposing body in front of it within
// atkRange and its attack clip strikes at the authored frame, either the first opposing body within
// dmgRange (SetDamageMelee) or everything opposing over dmgRange from its own x (SetDamageMeleeWide).
class UnitMelee : public Unit {
  public:
    bool CheckAttackAble() override;
    // The clip's hit: the first opposing body within dmgRange takes this unit's attack; the skill is
    // rolled on every swing, hit or miss.
    void SetDamageMelee();
    void SetDamageMeleeWide();
    // The look of a tower's strike.
    void SetAttackEffect(eEffect effect);

  protected:
    void RegisterAnimationEvents() override;
};
