/*
 * Works out a unit's stats from its table row and level, and draws its bonus abilities. The
 * constructors here go through setUnit, which copies base values and level steps from the row, and
 * then refreshStats, which derives the values for the level. A change of unit or level has to end
 * in refreshStats too, or the derived values go stale. Draws use the table manager's rate list and
 * the shared random source.
 */
#include "progress/UnitData.h"

#include <algorithm>
#include <limits>
#include <string>

#include "data/JsonDecode.h"
#include "data/TableDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "progress/JsonKey.h"

namespace {

// The drawable abilities are ATK_UP_1 (1) to SHOCK_3 (20).
constexpr int kFirstDrawable = 1;
constexpr int kLastDrawable = 20;

// Whole-step growth in 64 bits, so that an absurd table value saturates instead of overflowing.
std::int32_t Grow(std::int32_t base, std::int32_t step, std::int32_t n) {
    // Widened before multiplying: a product of two 32-bit values plus a third fits in 64 bits, so
    // only the clamp can alter the result.
    const std::int64_t value = std::int64_t{base} + std::int64_t{step} * n;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

UnitData::UnitData(const Json& stored) {
    setUnit(JsonDecode::toEnumUnit(JsonKey::UnitName, stored));
    m_nLevel = JsonDecode::toInt(JsonKey::UnitLv, stored);
    m_eBonusAbility = JsonDecode::toEnumBAArr(JsonKey::BonusAbility, stored);
    const std::vector<bool> locks = JsonDecode::toBoolArr(JsonKey::BonusAbilityLock, stored);
    // A lock array shorter than three leaves the remaining flags open; extra entries are dropped.
    for (std::size_t i = 0; i < m_bBonusAbilityLock.size(); ++i)
        m_bBonusAbilityLock[i] = i < locks.size() && locks[i];
    // Needs the level and the slots, so it follows both reads. The draw is random, so the owner of
    // the list has to store it again for the new ability to last.
    repairBonusSlots();
    refreshStats();
}

UnitData::UnitData(eUnitName name, std::int32_t level, float spawnDelay)
    : m_nLevel(level), m_fSpwanDelay(spawnDelay) {
    setUnit(name);
    refreshStats();
}

UnitData::UnitData(eUnitName name, std::int32_t level, const Slots& slots)
    : m_eBonusAbility(slots), m_nLevel(level) {
    setUnit(name);
    refreshStats();
}

void UnitData::setUnit(eUnitName name) {
    m_eUnitName = name;
    // The row is kept by address, so the unit relies on the table manager leaving its rows in
    // place.
    m_pUnitTableData = &TableDataManager::Instance().get_UnitTable(name);
    const UnitTableData& row = *m_pUnitTableData;
    m_nBaseHp = row.m_nBaseHp;
    m_nBaseAtk = row.m_nBaseAtk;
    m_nHpIncLv = row.m_nHpIncLv;
    m_nAtkIncLv = row.m_nAtkIncLv;
    m_fInvokeRate = row.m_fInvokeRate;
    m_fInvokeRateIncLv = row.m_fInvokeRateIncLv;
    m_fDuration = row.m_fDuration;
    m_fDurationIncLv = row.m_fDurationIncLv;
    m_fSkillValue = row.m_fSkillValue;
    m_fSkillValueIncLv = row.m_fSkillValueIncLv;
    m_fWalkSpeed = row.m_nWalkSpeed;
    m_fAtkRange = row.m_nAtkRange;
    m_fDmgRange = row.m_nDmgRange;
}

void UnitData::refreshStats() {
    // Level 1 is the plain base: base 100 and step 10 give 140 at level 5. A level 0 preview has n
    // = -1 and comes out one step below the base, at 90.
    const std::int32_t n = m_nLevel - 1;
    m_nHpMax = Grow(m_nBaseHp, m_nHpIncLv, n);
    m_nAtk = Grow(m_nBaseAtk, m_nAtkIncLv, n);
    const float steps = static_cast<float>(n);
    m_fSkPersent = m_fInvokeRate + m_fInvokeRateIncLv * steps;
    m_fSkDuration = m_fDuration + m_fDurationIncLv * steps;
    m_fSkTemp = m_fSkillValue + m_fSkillValueIncLv * steps;
}

void UnitData::update_UnitLevel(std::int32_t level) {
    m_nLevel = level;
    refreshStats();
}

void UnitData::update_UnitBonus(const Slots& slots) {
    m_eBonusAbility = slots;
}

void UnitData::update_BonusAbilityLock(const Locks& locks) {
    m_bBonusAbilityLock = locks;
}

// Only the unit is switched; the level, slots and locks of the stored element are not taken over.
void UnitData::updateUnitData(const Json& stored) {
    const eUnitName name = JsonDecode::toEnumUnit(JsonKey::UnitName, stored);
    if (name == m_eUnitName) return;
    setUnit(name);
    refreshStats();
}

BattleUnitData UnitData::battleUnitData() const {
    BattleUnitData data;
    // A default-constructed unit has no row; the four kinds then keep the defaults of
    // BattleUnitData.
    if (m_pUnitTableData != nullptr) {
        data.unitTeam = m_pUnitTableData->m_eUnitTeam;
        data.unitType = m_pUnitTableData->m_eUnitType;
        data.unitAtkType = m_pUnitTableData->m_eUnitAtkType;
        data.unitSkill = m_pUnitTableData->m_eSkillType;
    }
    data.hpMax = m_nHpMax;
    data.atk = m_nAtk;
    data.walkSpeed = m_fWalkSpeed;
    data.atkRange = m_fAtkRange;
    data.dmgRange = m_fDmgRange;
    data.skPersent = m_fSkPersent;
    data.skDuration = m_fSkDuration;
    data.skTemp = m_fSkTemp;
    data.bonusAbility = m_eBonusAbility;
    return data;
}

void UnitData::resetBonusAbility(int slot) {
    if (slot < 0 || slot >= BONUS_SLOT_NUM) {
        engine::Log::Debug("resetBonusAbility: no bonus slot " + std::to_string(slot));
        return;
    }
    m_eBonusAbility[static_cast<std::size_t>(slot)] =
        drawBonusAbility(m_eBonusAbility[static_cast<std::size_t>(slot)]);
}

bool UnitData::repairBonusSlots() {
    // Older saves may lack the slots of levels 20 and 30; the first slot is not repaired.
    bool drew = false;
    for (const int slot : {1, 2}) {
        // Slot 1 asks for level 20 and slot 2 for level 30, so a unit of level 25 can only have
        // slot 1 drawn here.
        if (m_nLevel >= 10 * (slot + 1) &&
            m_eBonusAbility[static_cast<std::size_t>(slot)] == eBonusAbility::NONE) {
            resetBonusAbility(slot);
            drew = true;
        }
    }
    return drew;
}

UnitData::Json UnitData::toJson() const {
    Json abilities = Json::array();
    for (const eBonusAbility ability : m_eBonusAbility) abilities.push_back(EnumName(ability));
    Json locks = Json::array();
    for (const bool lock : m_bBonusAbilityLock) locks.push_back(lock);
    Json element = Json::object();
    element[JsonKey::UnitName] = EnumName(m_eUnitName);
    element[JsonKey::UnitLv] = m_nLevel;
    element[JsonKey::BonusAbility] = std::move(abilities);
    element[JsonKey::BonusAbilityLock] = std::move(locks);
    return element;
}

std::optional<int> UnitData::slotOpenedAt(std::int32_t level) {
    if (level == 10) return 0;
    if (level == 20) return 1;
    if (level == 30) return 2;
    return std::nullopt;
}

eBonusAbility UnitData::drawBonusAbility(eBonusAbility previous) {
    const std::vector<std::int32_t>& rates = TableDataManager::Instance().DrawRateList();
    // The total itself is never drawn: r runs from 1 to total - 1.
    const int r = engine::Random::Instance().RangeInt(1, rates.back());
    // The first entry that reaches r wins. With cumulative rates 0, 5, 8, 10 a draw of 6 passes
    // entry 1 and stops at entry 2.
    int k = kFirstDrawable;
    while (true) {
        // Running past the drawable range or the end of the list falls back to the first ability,
        // which also keeps the index below in bounds.
        if (k > kLastDrawable || static_cast<std::size_t>(k) >= rates.size()) {
            k = kFirstDrawable;
            break;
        }
        if (rates[static_cast<std::size_t>(k)] >= r) break;
        ++k;
    }
    // A draw always changes the slot: landing on the ability it held moves on to the next one.
    const int current = EnumToInt(previous);
    // Drawing 7 over a held 7 gives 8, and 20 over a held 20 wraps to 1, so the follower takes
    // over the held ability's share of the chance.
    if (k == current) k = current == kLastDrawable ? kFirstDrawable : current + 1;
    return static_cast<eBonusAbility>(k);
}
