#pragma once
#include "battle/Base.h"

// The enemy base of endless mode: it never loses hit points and never falls; a hit only shows.
class BaseEnemyInfinite : public Base {
  public:
    void set_hp(std::int32_t value) override;
    void Damage(std::int32_t _damage) override;
    eUnitTeam Team() const override { return eUnitTeam::ENEMY; }
};
