#pragma once
#include "battle/Base.h"

// The player's base at the left end. Falling loses a story battle and ends an endless run.
class BaseAlliance : public Base {
  public:
    void set_hp(std::int32_t value) override;
    eUnitTeam Team() const override { return eUnitTeam::ALLIANCE; }
};
