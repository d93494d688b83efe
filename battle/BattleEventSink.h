#pragma once
#include <cstdint>
#include <string_view>

#include "battle/BattleTarget.h"
#include "data/Enums.h"
#include "engine/core/Math.h"

class Unit;

// Where the battle reports what happens in it, at the moment it happens: lanehold-sim writes these
// as JSON lines and tests read them. The battle calls these on every state change, spawn, hit and
// sound, so an implementation must be cheap; the battle itself passes only plain values and views
// and never allocates to report. Every operation does nothing unless overridden.
class BattleEventSink {
  public:
    virtual ~BattleEventSink() = default;

    // The battle state was stored (before its entry action runs).
    virtual void OnState(eBattleState /*state*/) {}
    // A unit entered play; its spawn id, team, kind, boss flag, position, drawing layer, hit points and
    // attack are read from it.
    virtual void OnSpawn(const Unit& /*unit*/) {}
    virtual void OnUnitState(int /*id*/, eUnitState /*state*/) {}
    // `amount` is the hit as dealt; `hp` the hit points after it, clamped.
    virtual void OnDamage(BattleTarget /*target*/, int /*amount*/, int /*hp*/) {}
    // `amount` is the hit points gained (0 for a unit already full), `hp` the hit points after it.
    virtual void OnHeal(BattleTarget /*target*/, int /*amount*/, int /*hp*/) {}
    // A unit's hit points reached 0.
    virtual void OnDeath(int /*id*/) {}
    // A unit left play (its death clip ended, or a retry cleared the field).
    virtual void OnRemove(int /*id*/) {}
    virtual void OnEffect(eEffect /*effect*/, engine::Vec3 /*position*/) {}
    virtual void OnSound(eSound /*sound*/) {}
    virtual void OnEnergy(int /*energy*/, int /*max*/) {}
    // A player input reached a control: `action` is "summon", "recharge", "skill", ...; `slot` the
    // button's slot or -1; `ok` whether it was accepted.
    virtual void OnInput(std::string_view /*action*/, int /*slot*/, bool /*ok*/) {}
    // Boss number `index` of the stage (or of an endless phase) was called.
    virtual void OnBoss(int /*index*/, eUnitName /*unit*/) {}
    virtual void OnToast(std::string_view /*text*/) {}
    // An end screen was shown.
    virtual void OnResult(eBattleState /*state*/, float /*remainTime*/, float /*elapsed*/, int /*score*/) {}
    // The battle is left for the lobby: the end state, the stars earned (story win) and the player's
    // coins and jewels after the result was stored.
    virtual void OnEnd(eBattleState /*state*/, int /*stars*/, std::int64_t /*coins*/,
                       std::int64_t /*jewels*/) {}
};
