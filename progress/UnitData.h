#pragma once
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "data/Enums.h"
#include "data/UnitTableData.h"
#include "progress/BattleUnitData.h"

// One owned unit, a preview of one not yet owned (level 0), or an enemy built from a wave row. The stats
// follow the level: with n = level - 1, hit points and attack grow by whole steps and the skill values
// by single-precision float steps, as the battle has always computed them.
struct UnitData {
    using Json = nlohmann::ordered_json;
    using Slots = std::array<eBonusAbility, 3>;
    using Locks = std::array<bool, 3>;

    static constexpr int BONUS_SLOT_NUM = 3;

    eUnitName m_eUnitName = eUnitName::NONE;
    Slots m_eBonusAbility{eBonusAbility::NONE, eBonusAbility::NONE, eBonusAbility::NONE};
    Locks m_bBonusAbilityLock{false, false, false};
    std::int32_t m_nLevel = 0;
    const UnitTableData* m_pUnitTableData = nullptr;
    float m_fSpwanDelay = 0.0f;

    std::int32_t m_nBaseHp = 0;
    std::int32_t m_nBaseAtk = 0;
    std::int32_t m_nHpIncLv = 0;
    std::int32_t m_nAtkIncLv = 0;
    float m_fInvokeRate = 0.0f;
    float m_fInvokeRateIncLv = 0.0f;
    float m_fDuration = 0.0f;
    float m_fDurationIncLv = 0.0f;
    float m_fSkillValue = 0.0f;
    float m_fSkillValueIncLv = 0.0f;

    std::int32_t m_nHpMax = 0;
    std::int32_t m_nAtk = 0;
    float m_fWalkSpeed = 0.0f;
    float m_fAtkRange = 0.0f;
    float m_fDmgRange = 0.0f;
    float m_fSkPersent = 0.0f;
    float m_fSkDuration = 0.0f;
    float m_fSkTemp = 0.0f;

    // No unit and no row; only a placeholder for containers.
    UnitData() = default;
    // One element of the stored "UnitList". A missing or unreadable level reads as 0 and an unknown name
    // as NONE (with a debug-log line); a "BonusAbility" that is neither one name nor three is a DataError.
    // Older saves may hold a unit of level 20 or 30 whose slot of that level was never drawn: it is drawn
    // here (see repairBonusSlots).
    explicit UnitData(const Json& stored);
    // An enemy of a wave: no bonus abilities.
    UnitData(eUnitName name, std::int32_t level, float spawnDelay);
    // A preview or a purchase: the given slots, all unlocked.
    UnitData(eUnitName name, std::int32_t level, const Slots& slots);

    eUnitName unitName() const { return m_eUnitName; }
    const Slots& bonusAbility() const { return m_eBonusAbility; }
    const Locks& bonusAbilityLock() const { return m_bBonusAbilityLock; }
    std::int32_t level() const { return m_nLevel; }
    const UnitTableData* unitTableData() const { return m_pUnitTableData; }
    std::int32_t hpMax() const { return m_nHpMax; }
    std::int32_t atk() const { return m_nAtk; }
    float invokeRate() const { return m_fSkPersent; }
    float duration() const { return m_fSkDuration; }
    float skTemp() const { return m_fSkTemp; }

    void update_UnitLevel(std::int32_t level);
    void update_UnitBonus(const Slots& slots);
    void update_BonusAbilityLock(const Locks& locks);
    // Switches to the unit the object names (its "UnitName") when that is another one.
    void updateUnitData(const Json& stored);

    BattleUnitData battleUnitData() const;

    // Draws a new ability into `slot` (0 to 2); the lock flag is not consulted here. Out-of-range slots
    // are ignored with a debug-log line.
    void resetBonusAbility(int slot);
    // Draws the slots of levels 20 and 30 that are still empty; true when it drew any.
    bool repairBonusSlots();

    // The element of "UnitList": name, level, the three slots and the three lock flags.
    Json toJson() const;

    // The slot (0 to 2) that opens when a unit reaches `level`: 10, 20 or 30.
    static std::optional<int> slotOpenedAt(std::int32_t level);
    // One weighted draw from the bonus-ability table's cumulative rates, never answering `previous`.
    static eBonusAbility drawBonusAbility(eBonusAbility previous);

  private:
    void setUnit(eUnitName name);
    void refreshStats();
};
