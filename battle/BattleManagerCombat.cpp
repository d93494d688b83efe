// The battle manager's part in attacks: the on-attack skill roll, bonus abilities, wide strikes and
// bursts, the heal search and the projectile pools.
#include <cmath>
#include <string>

#include "battle/Base.h"
#include "battle/BattleManager.h"
#include "battle/ProjectileControl.h"
#include "battle/Unit.h"
#include "data/BonusAbilityTableData.h"
#include "data/DataError.h"
#include "data/TableDataManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Template.h"
#include "engine/ui/TemplateLoader.h"
#include "shell/ui/StaticUtils.h"

namespace {

// Rounds up, so a positive share never vanishes: 10 at 25 percent is 2.5 and gives 3, while 100 at
// 30 percent stays 30. Zero gives zero.
std::int32_t PercentUp(double value, float persent) {
    return static_cast<std::int32_t>(std::ceil(value * static_cast<double>(persent) / 100.0));
}

// The path pattern must contain "{0}"; without it find returns npos and replace throws
// std::out_of_range. The 3 is the length of that placeholder.
std::string ProjectilePath(eProjectileType type) {
    std::string path(BattleManager::resPathProjectile);
    path.replace(path.find("{0}"), 3, EnumName(type));
    return path;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Skill roll and bonus abilities

bool BattleManager::IsUnitSkillApplyCheck(Unit& unit) {
    // A true result means a skill is still to be put on whoever gets hit. Every call rolls anew,
    // so an attack should ask once and pass the answer on.
    if (unit.unitSkill == eUnitSkill::NONE) return false;
    if (!StaticUtils::RandomCheck(unit.skPersent)) return false;
    // These two skills work on the attacker itself. They are applied here and false is returned,
    // so that the strike code does not also put them on the targets.
    if (unit.unitSkill == eUnitSkill::POWERUP || unit.unitSkill == eUnitSkill::HASTE) {
        UnitSkillApply(unit, unit.unitSkill, unit.skDuration, unit.skTemp);
        return false;
    }
    return true;
}

// Returns null after logging when the table lacks the row, so each caller has to test the result
// before reading values from it.
const BonusAbilityTableData* BattleManager::BonusAbilityRow(eBonusAbility ability) const {
    const BonusAbilityTableData* row = TableDataManager::Instance().get_BonusAbilityTableData(ability);
    if (!row)
        engine::Log::Error("the bonus ability table has no row for " + std::string(EnumName(ability)) +
                           "; the ability does nothing");
    return row;
}

// Tells whether some slot would act on a hit: a DRAIN counts without a roll, a SHOCK only if its
// roll succeeds. The roll is not remembered, and a later check of the same slot rolls again.
bool BattleManager::IsBonusAbilityApplyCheck(const Unit& unit) {
    for (std::size_t i = 0; i < unit.bonusAbility.size(); ++i) {
        const eBonusAbilityType kind = GetBonusAbilityType(unit.bonusAbility[i]);
        if (kind == eBonusAbilityType::DRAIN) return true;
        if (kind == eBonusAbilityType::SHOCK &&
            IsBonusAbilityApplyCheck(unit.bonusAbility, static_cast<int>(i), eBonusAbilityType::SHOCK))
            return true;
    }
    return false;
}

bool BattleManager::IsBonusAbilityApplyCheck(const Unit& unit, int nIdx, eBonusAbilityType type) {
    return IsBonusAbilityApplyCheck(unit.bonusAbility, nIdx, type);
}

// The slot must hold the kind the caller asks for, and only DRAIN and SHOCK can pass. DRAIN passes
// outright, SHOCK rolls against the row's first value, and an index outside the slots is simply
// false.
bool BattleManager::IsBonusAbilityApplyCheck(const std::array<eBonusAbility, 3>& slots, int nIdx,
                                             eBonusAbilityType type) {
    if (nIdx < 0 || static_cast<std::size_t>(nIdx) >= slots.size()) return false;
    const eBonusAbility ability = slots[static_cast<std::size_t>(nIdx)];
    const eBonusAbilityType kind = GetBonusAbilityType(ability);
    if (kind != type) return false;
    if (kind == eBonusAbilityType::DRAIN) return true;
    if (kind != eBonusAbilityType::SHOCK) return false;
    const BonusAbilityTableData* row = BonusAbilityRow(ability);
    return row && StaticUtils::RandomCheck(row->m_fAbilityValue0);
}

// Carries out an ability without any roll; the check methods do that beforehand. tempValue is the
// damage the effect builds on: DRAIN heals a percentage of it, SHOCK deals it once more in full,
// and BOOM deals a percentage of it around the unit.
void BattleManager::BonusAbilityApply(eBonusAbility ability, Unit* unit, Base* base, std::int32_t tempValue) {
    const eBonusAbilityType kind = GetBonusAbilityType(ability);
    // Other kinds leave before the table lookup, so they cannot log a missing row for an ability
    // that has nothing to do here.
    if (kind != eBonusAbilityType::DRAIN && kind != eBonusAbilityType::SHOCK &&
        kind != eBonusAbilityType::BOOM)
        return;
    const BonusAbilityTableData* row = BonusAbilityRow(ability);
    if (!row) return;
    switch (kind) {
        case eBonusAbilityType::DRAIN:
            if (!unit || !unit->IsLive()) return;
            // With 30 damage dealt and a value of 20 percent, the unit gets 6 health back.
            unit->HpHeal(PercentUp(tempValue, row->m_fAbilityValue3));
            unit->PlayFollowEffect(eEffect::HPDrain, 0.0f);
            return;
        case eBonusAbilityType::SHOCK:
            if (unit) {
                // A unit that the hit itself killed takes no second hit.
                if (!unit->IsLive()) return;
                // Stun and lightning come before the second hit, while the unit is known to be
                // alive.
                UnitSkillApply(*unit, eUnitSkill::STUN, row->m_fAbilityValue1, 0.0f);
                EffectPlayNormal(eEffect::Lightning, unit->Position(), 0.0f);
                unit->Damage(tempValue);
            } else if (base) {
                // A base without a node of its own shows the lightning at the position used for
                // its wide damage check.
                EffectPlayNormal(eEffect::Lightning,
                                 base->tr ? base->tr->Position() : base->wideDamageCheckPos, 0.0f);
                base->Damage(tempValue);
            }
            return;
        case eBonusAbilityType::BOOM: {
            if (!unit) return;
            // The position is copied, so the area and the closing effect share one centre even if
            // the unit's own position changes during the burst.
            const engine::Vec3 at = unit->Position();
            // The value is a reach to each side: at x = 5 with a reach of 2 the burst covers 3 to
            // 7.
            const float st = at.x - row->m_fAbilityValue2;
            const float en = at.x + row->m_fAbilityValue2;
            const std::int32_t damage = PercentUp(tempValue, row->m_fAbilityValue3);
            // The burst always strikes the enemy base and the enemy list, whatever team the given
            // unit is on.
            if (scBaseEnemy) scBaseEnemy->wideDamageCheck(st, en, damage);
            const std::size_t count = listSpawnUnitEnemy.size();
            // Goes by index because a hit may change the list. The stored count leaves out units
            // appended during the walk, and the second test keeps the index valid if the list gets
            // shorter.
            for (std::size_t i = 0; i < count && i < listSpawnUnitEnemy.size(); ++i) {
                Unit& enemy = *listSpawnUnitEnemy[i];
                if (!enemy.IsLive() || !StaticUtils::CheckInArea(st, en, enemy.Position().x)) continue;
                enemy.Damage(damage);
                UnitSkillApply(enemy, eUnitSkill::KNOCKBACK, 0.0f, row->m_fAbilityValue4);
            }
            EffectPlayNormal(eEffect::Magic_hit_L, at, 0.0f);
            PlaySoundEffect(eSound::Range_greatmagicexpld_01);
            return;
        }
        default:
            return;
    }
}

// Raises the unit's base stats from its UNITSTAT slots. The raises are written into the fields
// themselves, so this must run once per set of fresh stats; a second call would raise them again.
void BattleManager::BonusAbilityApplyStat(Unit& unit) {
    for (eBonusAbility ability : unit.bonusAbility) {
        const std::int32_t value = EnumToInt(ability);
        if (GetBonusAbilityType(ability) != eBonusAbilityType::UNITSTAT) continue;
        const BonusAbilityTableData* row = BonusAbilityRow(ability);
        if (!row) continue;
        const float persent = row->m_fAbilityValue3;
        // The stat is picked by the order of the enum: up to ATK_UP_3 is attack, then up to
        // HP_UP_3 is health, and the remaining stat abilities are speed. Slots compound: 100
        // attack with two raises of 10 percent becomes 110, then 121.
        if (value <= EnumToInt(eBonusAbility::ATK_UP_3))
            unit.atk += PercentUp(unit.atk, persent);
        else if (value <= EnumToInt(eBonusAbility::HP_UP_3))
            unit.hpMax += PercentUp(unit.hpMax, persent);
        else
            unit.walkSpeed += unit.walkSpeed * persent / 100.0f;
    }
    // The current speed is taken over after the loop so that it includes every speed raise.
    unit.walkSpeedNow = unit.walkSpeed;
}

// ---------------------------------------------------------------------------------------------------
// Wide strikes and bursts

void BattleManager::SetMeleeWideDamage(Unit& scUnit) {
    // One roll covers the whole strike, so either all units hit get the skill or none do. It also
    // comes before GetAtk is read, so a POWERUP won by this roll is already applied by then.
    const bool isActSkill = IsUnitSkillApplyCheck(scUnit);
    if (scUnit.unitTeam == eUnitTeam::ALLIANCE)
        ApplyMeleeWideDamageEnemy(scUnit, isActSkill);
    else
        ApplyMeleeWideDamageAlliance(scUnit, isActSkill);
}

void BattleManager::ApplyMeleeWideDamageEnemy(Unit& scUnit, bool isActSkill) {
    // The stretch starts at the unit and runs forward: at x = 2 with a dmgRange of 1.5 it covers 2
    // to 3.5. The unit passes itself along as the one a drain heals.
    const float x = scUnit.Position().x;
    ApplyRangeWideDamageEnemy(x, x + scUnit.dmgRange, scUnit.GetAtk(), scUnit.unitSkill, scUnit.skDuration,
                              scUnit.skTemp, isActSkill, &scUnit, scUnit.bonusAbility);
}

void BattleManager::ApplyMeleeWideDamageAlliance(Unit& scUnit, bool isActSkill) {
    // An enemy's dmgRange is negative: the stretch runs from its reach up to itself.
    const float x = scUnit.Position().x;
    ApplyRangeWideDamageAlliance(x + scUnit.dmgRange, x, scUnit.GetAtk(), scUnit.unitSkill, scUnit.skDuration,
                                 scUnit.skTemp, isActSkill);
}

void BattleManager::SetRangeWideDamage(eUnitTeam team, engine::Vec3 hitPos, std::int32_t atk, float dmgRange,
                                       eUnitSkill unitSkill, float skDuration, float skTemp, bool isActSkill,
                                       Unit* scShotUnit, const std::array<eBonusAbility, 3>& bonusAbility) {
    // dmgRange is negative for enemies, so its size is taken to keep the start below the end. A
    // hit at 10 with a range of -3 covers 7 to 13.
    const float reach = std::fabs(dmgRange);
    const float st = hitPos.x - reach;
    const float en = hitPos.x + reach;
    if (team == eUnitTeam::ALLIANCE)
        ApplyRangeWideDamageEnemy(st, en, atk, unitSkill, skDuration, skTemp, isActSkill, scShotUnit,
                                  bonusAbility);
    else
        ApplyRangeWideDamageAlliance(st, en, atk, unitSkill, skDuration, skTemp, isActSkill);
}

// Strikes the enemy base first, then the units in the stretch, and last feeds the attacker's
// drain. isActSkill is the result of a roll made earlier; SHOCK slots are rolled here, separately
// for each target.
void BattleManager::ApplyRangeWideDamageEnemy(float stPos, float enPos, std::int32_t atk,
                                              eUnitSkill unitSkill, float skDuration, float skTemp,
                                              bool isActSkill, Unit* scShotUnit,
                                              const std::array<eBonusAbility, 3>& bonusAbility) {
    const int slots = static_cast<int>(bonusAbility.size());
    // The base can be shocked only if the check reports a hit. Its damage is not added to the
    // drain total below.
    if (scBaseEnemy && scBaseEnemy->wideDamageCheck(stPos, enPos, atk))
        for (int s = 0; s < slots; ++s)
            if (IsBonusAbilityApplyCheck(bonusAbility, s, eBonusAbilityType::SHOCK))
                BonusAbilityApply(bonusAbility[static_cast<std::size_t>(s)], nullptr, scBaseEnemy, atk);
    std::int32_t total = 0;
    // Walked up to the length it had: a boss called by the base's hit lands behind the end.
    const std::size_t count = listSpawnUnitEnemy.size();
    for (std::size_t i = 0; i < count && i < listSpawnUnitEnemy.size(); ++i) {
        Unit& unit = *listSpawnUnitEnemy[i];
        if (!unit.IsLive() || !StaticUtils::CheckInArea(stPos, enPos, unit.Position().x)) continue;
        unit.Damage(atk);
        if (isActSkill) UnitSkillApply(unit, unitSkill, skDuration, skTemp);
        // Counts the full attack for each unit struck, not the health it really lost, and leaves
        // out shock damage. An attack of 20 on three units gives 60.
        total += atk;
        for (int s = 0; s < slots; ++s)
            if (IsBonusAbilityApplyCheck(bonusAbility, s, eBonusAbilityType::SHOCK))
                BonusAbilityApply(bonusAbility[static_cast<std::size_t>(s)], &unit, nullptr, atk);
    }
    // Only what the units took feeds a drain; a strike on the base alone heals nothing.
    if (total == 0 || !scShotUnit || !scShotUnit->IsLive()) return;
    // Each DRAIN slot heals from the same total: with 60 and a value of 10 percent, one slot gives
    // 6 and two such slots give 12.
    for (int s = 0; s < slots; ++s)
        if (IsBonusAbilityApplyCheck(bonusAbility, s, eBonusAbilityType::DRAIN))
            BonusAbilityApply(bonusAbility[static_cast<std::size_t>(s)], scShotUnit, nullptr, total);
}

// The counterpart for strikes on the alliance takes no ability slots and no attacker, so such a
// strike brings damage and the rolled skill but no shock or drain.
void BattleManager::ApplyRangeWideDamageAlliance(float stPos, float enPos, std::int32_t atk,
                                                 eUnitSkill unitSkill, float skDuration, float skTemp,
                                                 bool isActSkill) {
    if (scBaseAlliance) scBaseAlliance->wideDamageCheck(stPos, enPos, atk);
    const std::size_t count = listSpawnUnitAlliance.size();
    for (std::size_t i = 0; i < count && i < listSpawnUnitAlliance.size(); ++i) {
        Unit& unit = *listSpawnUnitAlliance[i];
        if (!unit.IsLive() || !StaticUtils::CheckInArea(stPos, enPos, unit.Position().x)) continue;
        unit.Damage(atk);
        if (isActSkill) UnitSkillApply(unit, unitSkill, skDuration, skTemp);
    }
}

// ---------------------------------------------------------------------------------------------------
// Heal search

namespace {

// Picks the unit in the stretch that lacks the most health, or null. Starting from 0 with a strict
// comparison leaves out unhurt units and lets the earlier one win a tie: of 5, 12 and 12 missing,
// the second is chosen. HEAL units are passed over, so healers do not heal each other.
Unit* MostHurt(const std::vector<Unit*>& list, float stPos, float enPos) {
    Unit* best = nullptr;
    std::int32_t most = 0;
    for (Unit* unit : list) {
        if (!unit->IsLive() || unit->unitType == eUnitType::HEAL) continue;
        if (!StaticUtils::CheckInArea(stPos, enPos, unit->Position().x)) continue;
        const std::int32_t missing = unit->GetReduceHp();
        if (missing > most) {
            most = missing;
            best = unit;
        }
    }
    return best;
}

}  // namespace

// The team is the healer's own side. The search reaches equally far in front and behind, whatever
// the sign of atkRange.
Unit* BattleManager::SearchHealUnit(eUnitTeam team, engine::Vec3 centerPos, float atkRange) const {
    const float reach = std::fabs(atkRange);
    const float st = centerPos.x - reach;
    const float en = centerPos.x + reach;
    return team == eUnitTeam::ALLIANCE ? SearchHealUnitAlliance(st, en) : SearchHealUnitEnemy(st, en);
}

Unit* BattleManager::SearchHealUnitAlliance(float stPos, float enPos) const {
    return MostHurt(listSpawnUnitAlliance, stPos, enPos);
}

Unit* BattleManager::SearchHealUnitEnemy(float stPos, float endPos) const {
    return MostHurt(listSpawnUnitEnemy, stPos, endPos);
}

// ---------------------------------------------------------------------------------------------------
// Projectiles

ProjectileControl& BattleManager::MakeProjectile(eProjectileType type) {
    // Each type's template is loaded on first use and kept, so later projectiles of that type only
    // need to be instantiated.
    auto loaded = dicLoadBaseProjectileObj.find(type);
    if (loaded == dicLoadBaseProjectileObj.end())
        loaded = dicLoadBaseProjectileObj
                     .emplace(type, engine::TemplateLoader::Instance().Load(ProjectilePath(type)))
                     .first;
    engine::Node* parent = trProjectileObjs ? trProjectileObjs : &Owner();
    engine::Node& node = loaded->second->Instantiate(*parent);
    ProjectileControl* projectile = node.GetComponent<ProjectileControl>();
    // Throwing here keeps null out of the pools, whose users call through the pointers without a
    // test.
    if (!projectile)
        throw DataError(DataError::Where{ProjectilePath(type), {}, {}, {}},
                        "a projectile template needs a ProjectileNormal or ProjectileHeal component");
    projectile->projectileType = type;
    projectile->Prepare();
    return *projectile;
}

// Fills the pools ahead of the battle with a fixed number per type. It adds to whatever a pool
// already holds, so a second call would enlarge the pools.
void BattleManager::CreateProjectilePool() {
    projectileRoutines.Start(Owner().Id());
    for (eProjectileType type : EnumValues<eProjectileType>()) {
        std::vector<ProjectileControl*>& pool = dicProjectilePool[type];
        // Room for a busy battle, so that a pool growing mid-battle rarely moves its list.
        pool.reserve(32);
        for (int i = 0; i < baseCreateProjectileCount; ++i) pool.push_back(&MakeProjectile(type));
    }
}

// Reuses the first projectile marked usable and makes a new one only when all of that type are
// busy. The pool therefore grows to the largest number in use at once.
void BattleManager::ProjectileFire(eProjectileType type, engine::Vec3 shotPos, Unit& scUnit,
                                   Unit* scUnitHealTarget, bool isActSkill) {
    std::vector<ProjectileControl*>& pool = dicProjectilePool[type];
    ProjectileControl* projectile = nullptr;
    for (ProjectileControl* candidate : pool)
        if (candidate->isUseAble) {
            projectile = candidate;
            break;
        }
    if (!projectile) {
        projectile = &MakeProjectile(type);
        // A new projectile joins the pool at once, so that it can be reused later and
        // ResetAllProjectile also reaches it.
        pool.push_back(projectile);
    }
    // ShotProjectile has no parameter for the heal target, so it has to be in place before the
    // shot starts.
    if (scUnitHealTarget) projectile->scUnitHealTarget = UnitHandle(scUnitHealTarget);
    projectile->ShotProjectile(shotPos, scUnit, isActSkill);
}

// Calls back only the projectiles in use and leaves the idle ones alone. The pools keep their size
// for the next shots.
void BattleManager::ResetAllProjectile() {
    for (auto& [type, pool] : dicProjectilePool)
        for (ProjectileControl* projectile : pool)
            if (!projectile->isUseAble) projectile->ResetProjectile();
}
