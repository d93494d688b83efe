#pragma once
#include "battle/EffectParticleControl.h"

// An effect at a fixed place for its play time: hits, summons, deaths, impacts, base falls.
class ParticleNormal : public ParticleControl {
  protected:
    void IE_CheckParticleState(bool first) override;
};
