#pragma once
#include "battle/EffectParticleControl.h"

// An effect on a unit for its play time (stun, heal, giantizer, drain); it ends at once when the unit
// dies or leaves play.
class ParticleFollow : public ParticleControl {
  protected:
    void IE_CheckParticleState(bool first) override;
};
