#include "battle/EffectParticleSystem.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"

void EffectParticleSystem::Awake() {
    animator_ = Owner().GetComponent<engine::Animator>();
}

void EffectParticleSystem::Play() {
    // The animator may come after this component in the template.
    if (!animator_) animator_ = Owner().GetComponent<engine::Animator>();
    playing_ = true;
    Owner().SetActive(true);
    if (animator_) {
        animator_->SetSpeed(1.0f);
        animator_->ResetToEntry();
    }
}

void EffectParticleSystem::Stop() {
    playing_ = false;
    if (animator_) animator_->SetSpeed(0.0f);
}

void EffectParticleSystem::Clear() {
    Owner().SetActive(false);
}
