#pragma once
#include "battle/Unit.h"

namespace engine {
class Node;
}

// A unit that fights from afar with projectiles: it engages the first opposing body within atkRange
// and its attack clip fires a projectile of an authored type at the hit frame (ShotProjectile); the
// projectile deals the damage, to one target or over an area, when it arrives.
class UnitRanged : public Unit {
  public:
    // The muzzle, placed on the model.
    engine::Node* trShotPos = nullptr;

    bool CheckAttackAble() override;
    // The clip's shot: the skill is rolled now and travels with the projectile.
    void ShotProjectile(eProjectileType type);
    // The look of a shot at the muzzle; the cannon tower's charge faces left like the tower.
    void ShotEffectPlayNormal(eEffect effect);

  protected:
    void RegisterAnimationEvents() override;
};
