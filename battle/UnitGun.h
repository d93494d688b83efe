#pragma once
#include "battle/Unit.h"

namespace engine {
class Node;
}

// A unit that shoots instantly along its lane: it engages the first opposing body within atkRange and
// its attack clip fires at the authored frame (SetDamageGunRange), hitting that body at once.
class UnitGun : public Unit {
  public:
    // The muzzle, placed on the model.
    engine::Node* trShotPos = nullptr;

    bool CheckAttackAble() override;
    // The clip's shot: the first opposing body within atkRange takes this unit's attack.
    void SetDamageGunRange();

  protected:
    void RegisterAnimationEvents() override;
};
