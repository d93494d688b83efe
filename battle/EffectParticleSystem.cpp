#include "battle/EffectParticleSystem.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"

// Nothing in a battle reads an effect's pieces, only drawing does: their animator poses them every step
// while frames are drawn, and leaves them in a headless battle, which draws none.
void EffectParticleSystem::FindAnimator() {
    animator_ = Owner().GetComponent<engine::Animator>();
    if (animator_) animator_->SetPoseWhenDrawn(true);
}

void EffectParticleSystem::Awake() {
    FindAnimator();
}

void EffectParticleSystem::Play() {
    // The animator may come after this component in the template.
    if (!animator_) FindAnimator();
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
