#pragma once
#include <vector>

#include "battle/Base.h"

// The enemy base of a story stage. Falling wins the battle; on the way down it calls the stage's
// bosses, each at its share of the hit points, at most one per write.
class BaseEnemy : public Base {
  public:
    // Per boss, the hit points at or below which it is called.
    std::vector<std::int32_t> hpBossCall;

    void Init(std::int32_t _hp, engine::Vec3 _pos) override;
    void set_hp(std::int32_t value) override;
    eUnitTeam Team() const override { return eUnitTeam::ENEMY; }
};
