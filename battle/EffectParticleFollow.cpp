/*
 * Keeps an effect on a unit, looking up unit and node afresh each step.
 */
#include "battle/EffectParticleFollow.h"

#include "battle/Unit.h"
#include "engine/scene/Node.h"

void ParticleFollow::IE_CheckParticleState(bool first) {
    if (first) {
        PlayParticle();
        deltaTime = 0.0f;
    }
    const Unit* unit = scUnitTarget.Get();
    const engine::Node* node = FollowedNode();
    if (!unit || unit->IsDying() || !node) {
        ResetParticle();
        return;
    }
    PlaceAt(node->Position());
    // The starting step adds no time; counting begins with the next.
    if (first) return;
    if (Elapse()) ResetParticle();
}
