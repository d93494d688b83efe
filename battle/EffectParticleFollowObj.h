#pragma once
#include "battle/EffectParticleControl.h"

// An effect that follows any object for its play time (the snowstorm over the battle camera).
class ParticleFollowObj : public ParticleControl {
  protected:
    void IE_CheckParticleState(bool first) override;
};
