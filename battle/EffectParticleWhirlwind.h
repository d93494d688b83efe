#pragma once
#include "battle/EffectParticleControl.h"
#include "engine/physics/TriggerListener.h"

// The whirlwind skill's blast: it crosses the field from the player's side to 2 units past the enemy's
// end at 5 units per second, and every enemy unit and the enemy base it touches takes the skill's damage
// once per cast (enemy units are also knocked back). The skill clears the "hit" flags before each cast.
class ParticleWhirlwind : public ParticleControl, public engine::TriggerListener {
  public:
    static constexpr float kSpeed = 5.0f;
    // How far past the field's right end the blast travels before it returns to its pool.
    static constexpr float kEndMargin = 2.0f;

    void OnTriggerEnter2D(engine::BoxCollider2D& other) override;

  protected:
    void IE_CheckParticleState(bool first) override;

  private:
    float endPosX_ = 0.0f;
};
