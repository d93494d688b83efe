/*
 * Places the effect once, then only adds up time until it ends.
 */
#include "battle/EffectParticleNormal.h"

#include "engine/scene/Node.h"

void ParticleNormal::IE_CheckParticleState(bool first) {
    if (first) {
        PlaceAt(drawPos);
        PlayParticle();
        deltaTime = 0.0f;
        return;
    }
    if (Elapse()) ResetParticle();
}
