#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

// The visible part of an effect: the node it sits on and everything below it, moved by an optional
// animator whose entry clip is the effect's burst. Playing shows the node and starts the clip from its
// first frame; stopping and clearing hides the node, which takes every piece of the burst off the
// screen at once, the children's included. The effect's controller sits on the node above.
class EffectParticleSystem : public engine::Component {
  public:
    void Play();
    // No new pieces after this; with the clip-driven bursts of the battle that means it freezes.
    void Stop();
    // Takes what is showing off the screen.
    void Clear();
    bool IsPlaying() const { return playing_; }

  protected:
    void Awake() override;

  private:
    void FindAnimator();

    engine::Animator* animator_ = nullptr;
    bool playing_ = false;
};
