#pragma once
#include "battle/Unit.h"
#include "battle/UnitHandle.h"

namespace engine {
class Node;
}

// A unit that heals its own side and never attacks: it stops for the most hurt ally in reach (either
// side of it, healers left out) and its clip fires a heal projectile at that ally (ShotProjectile).
// With nobody to heal it walks on until an opponent stands in front, then waits behind the front line.
class UnitHealer : public Unit {
  public:
    // The muzzle, placed on the model.
    engine::Node* trShotPos = nullptr;
    // The ally chosen by the last heal search; reads as gone once that ally has left play.
    UnitHandle scUnitHealTarget;

    bool CheckAttackAble() override;
    void ShotProjectile(eProjectileType type);

  protected:
    void RegisterAnimationEvents() override;
};
