#pragma once
#include "battle/EffectParticleControl.h"
#include "engine/physics/TriggerListener.h"

// A frost blast: every allied unit that enters it for the first time in its stay in play takes
// skillValue1 damage and a slow of skillValue2 percent for `duration` seconds. It shows at its draw
// position; its routine ends after one frame and it does not return itself: it stays where it was played
// until the battle returns every playing effect.
class ParticleFrost : public ParticleControl, public engine::TriggerListener {
  public:
    void OnTriggerEnter2D(engine::BoxCollider2D& other) override;

  protected:
    void IE_CheckParticleState(bool first) override;
};
