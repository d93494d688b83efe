#pragma once
#include <array>
#include <cstdint>

#include "data/Enums.h"

// One unit's battle stats, handed to the unit when it is spawned.
struct BattleUnitData {
    eUnitTeam unitTeam = eUnitTeam::ALLIANCE;
    eUnitType unitType = eUnitType::NORMAL;
    std::int32_t hpMax = 0;
    std::int32_t atk = 0;
    float walkSpeed = 0.0f;
    eUnitAtkType unitAtkType = eUnitAtkType::NONE;
    float atkRange = 0.0f;
    float dmgRange = 0.0f;
    eUnitSkill unitSkill = eUnitSkill::NONE;
    float skPersent = 0.0f;
    float skDuration = 0.0f;
    float skTemp = 0.0f;
    std::array<eBonusAbility, 3> bonusAbility{eBonusAbility::NONE, eBonusAbility::NONE, eBonusAbility::NONE};
};
