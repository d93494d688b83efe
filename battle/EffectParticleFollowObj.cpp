#include "battle/EffectParticleFollowObj.h"

#include "engine/scene/Node.h"

void ParticleFollowObj::IE_CheckParticleState(bool first) {
    if (first) {
        PlayParticle();
        deltaTime = 0.0f;
    }
    if (const engine::Node* node = FollowedNode())
        PlaceAt(node->Position());
    else if (first)
        // Played at a point rather than on an object (a battle without a camera): it stays there.
        PlaceAt(drawPos);
    if (first) return;
    if (Elapse()) ResetParticle();
}
