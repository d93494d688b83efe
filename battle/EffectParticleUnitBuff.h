#pragma once
#include "battle/EffectParticleControl.h"

// A lasting mark on a unit (haste, poison, slow): it never ends by itself; the unit returns it when
// its effect ends, or the battle returns every playing effect.
class ParticleUnitBuff : public ParticleControl {
  protected:
    void IE_CheckParticleState(bool first) override;
};
