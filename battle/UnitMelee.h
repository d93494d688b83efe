#pragma once
#include "battle/Unit.h"

// A unit that fights at close range: it engages the first opposing body in front of it within
// atkRange and its attack clip strikes at the authored frame (SetDamageMelee).
class UnitMelee : public Unit {
  public:
    bool CheckAttackAble() override;
    // The clip's hit: the first opposing body within dmgRange takes this unit's attack.
    void SetDamageMelee();
    // The look of a tower's strike.
    void SetAttackEffect(eEffect effect);

  protected:
    void RegisterAnimationEvents() override;
};
