/*
 * Sweeps the whirlwind rightwards from x 0 at the allied base's height, one move per frame.
 * Movement and hits are separate: the routine moves the node until it reaches endPosX_, while
 * trigger entries apply skillValue1 as damage and, for units, skillValue2 as the knockback value.
 */
#include "battle/EffectParticleWhirlwind.h"

#include <cstdint>

#include "battle/Base.h"
#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "engine/core/FrameClock.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Node.h"

void ParticleWhirlwind::IE_CheckParticleState(bool first) {
    BattleManager* manager = BattleManager::Instance();
    if (first) {
        const float baseY = manager && manager->scBaseAlliance && manager->scBaseAlliance->tr
                                ? manager->scBaseAlliance->tr->Position().y
                                : 0.0f;
        tr->SetPosition({0.0f, baseY, 0.0f});
        // With a mapWidth of 30 the end is 32, about 6.4 seconds of travel at kSpeed.
        endPosX_ = (manager ? manager->mapWidth : 0.0f) + kEndMargin;
        PlayParticle();
        return;
    }
    engine::Vec3 position = tr->Position();
    position.x += engine::FrameClock::Instance().DeltaTime() * kSpeed;
    tr->SetPosition(position);
    if (position.x < endPosX_) return;
    if (manager) manager->StopSoundWhirlwind();
    ResetParticle();
}

void ParticleWhirlwind::OnTriggerEnter2D(engine::BoxCollider2D& other) {
    BattleManager* manager = BattleManager::Instance();
    if (!manager) return;
    engine::Node& node = other.Owner();
    // The conversion drops the fraction: 12.9 deals 12.
    const auto damage = static_cast<std::int32_t>(skillValue1);
    if (node.CompareTag(BattleManager::tagNameEnemy)) {
        Unit* unit = node.GetComponent<Unit>();
        if (!unit || unit->isHitWhirlwind) return;
        // Set before the damage, so a further entry by the same unit returns above until the flag
        // is cleared.
        unit->isHitWhirlwind = true;
        unit->Damage(damage);
        manager->UnitSkillApply(*unit, eUnitSkill::KNOCKBACK, 0.0f, skillValue2);
        manager->PlaySoundEffectRandom(eSound::Buttonskill_whirlwind_hit_01);
    } else if (node.CompareTag(BattleManager::tagNameBaseEnemy)) {
        Base* base = node.GetComponent<Base>();
        if (!base || base->isHitWhirlwind) return;
        base->isHitWhirlwind = true;
        base->Damage(damage);
        manager->PlaySoundEffectRandom(eSound::Buttonskill_whirlwind_hit_01);
    }
}
