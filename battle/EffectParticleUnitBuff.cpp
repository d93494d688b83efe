/*
 * Follows the node while it lives; afterwards the mark stays put.
 */
#include "battle/EffectParticleUnitBuff.h"

#include "engine/scene/Node.h"

void ParticleUnitBuff::IE_CheckParticleState(bool first) {
    if (first) PlayParticle();
    if (const engine::Node* node = FollowedNode()) PlaceAt(node->Position());
}
