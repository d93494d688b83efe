#include "battle/EffectParticleFrost.h"

#include <cstdint>

#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Node.h"

void ParticleFrost::IE_CheckParticleState(bool first) {
    // Placed and shown like a normal effect, so that a frost played at a point strikes there.
    if (first) {
        PlaceAt(drawPos);
        PlayParticle();
        return;
    }
    StopCheckParticleState();
}

void ParticleFrost::OnTriggerEnter2D(engine::BoxCollider2D& other) {
    BattleManager* manager = BattleManager::Instance();
    engine::Node& node = other.Owner();
    if (!manager || !node.CompareTag(BattleManager::tagNameAlliance)) return;
    Unit* unit = node.GetComponent<Unit>();
    if (!unit || unit->isHitFrost) return;
    unit->isHitFrost = true;
    unit->Damage(static_cast<std::int32_t>(skillValue1));
    manager->UnitSkillApply(*unit, eUnitSkill::SLOW, duration, skillValue2);
}
