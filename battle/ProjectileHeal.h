#pragma once
#include "battle/ProjectileControl.h"

// A healer's projectile: it flies to the ally chosen at the shot, whatever stands between, and heals
// it by the healer's skill value once it passes the ally's x. It touches nothing on the way; when its
// ally dies or leaves play first, it vanishes and heals nobody.
class ProjectileHeal : public ProjectileControl {
  public:
    float amountHeal = 0.0f;

    void ShotProjectile(engine::Vec3 shotPos, Unit& scUnit, bool isActSkill) override;

  protected:
    void StepShot() override;
    bool FollowsUnit() const override { return true; }
};
