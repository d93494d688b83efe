/*
 * Sells one unit of a fixed kind for energy. Init sets the unit and loads its bonus abilities,
 * which SetCost and SetCoolTime then subtract from their inputs, so Init has to run before them. A
 * click passes CanSummon, then starts the cool-down, pays and spawns. CheckDisable repeats the
 * energy and count conditions for the grey look but leaves out the cool-down, which is drawn by
 * its own image and text.
 */
#include "battle/BtnSummon.h"

#include "battle/BattleEventSink.h"
#include "battle/BattleLabel.h"
#include "battle/BattleManager.h"
#include "battle/EnergyGage.h"
#include "data/BonusAbilityTableData.h"
#include "data/TableDataManager.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/UserMain.h"
#include "shell/ui/StaticUtils.h"

namespace {

constexpr const char* kMaxText = "MAX";

// Gives the manager only during PLAY, so a caller's single null check covers both a missing battle
// and one in another state.
BattleManager* PlayingManager() {
    BattleManager* manager = BattleManager::Instance();
    return manager && manager->battleState == eBattleState::PLAY ? manager : nullptr;
}

}  // namespace

void BtnSummon::Awake() {
    tr = &Owner();
    StartRoutineDriver(Owner().Id());
}

void BtnSummon::Init(eUnitName _unitName, std::shared_ptr<const engine::Sprite> _sprite) {
    unitName = _unitName;
    // Cleared first, so a button that is set up again does not carry the former unit's reductions
    // into SetCost and SetCoolTime.
    bonusAbility.fill(eBonusAbility::NONE);
    bonusAbilityType.fill(eBonusAbilityType::NONE);
    bonusAbilityData.fill(nullptr);
    if (unitName == eUnitName::NONE) {
        BattleLabel::SetShown(imgDisable, true);
        BattleLabel::SetShown(imgCoolTime, true);
        if (imgCoolTime) imgCoolTime->SetFillAmount(1.0f);
        BattleLabel::SetShown(imgIconUnit, false);
        BattleLabel::SetShown(imgIconEnergy, false);
        BattleLabel::SetShown(textCost, false);
        BattleLabel::SetShown(textCoolTime, false);
        BattleLabel::SetShown(textMax, false);
        return;
    }
    // A unit without a player record still gets its icon and can be shown; its abilities stay
    // NONE, so cost and cool-down are not reduced.
    if (const UnitData* unit = UserMain::Instance().get_UnitData(unitName)) {
        bonusAbility = unit->bonusAbility();
        // The three arrays run in parallel: index i describes the same ability in each. The type
        // is worked out once here, and a table pointer may be null, which SetCost and SetCoolTime
        // check.
        for (std::size_t i = 0; i < bonusAbility.size(); ++i) {
            if (bonusAbility[i] == eBonusAbility::NONE) continue;
            bonusAbilityType[i] = BattleManager::GetBonusAbilityType(bonusAbility[i]);
            bonusAbilityData[i] = TableDataManager::Instance().get_BonusAbilityTableData(bonusAbility[i]);
        }
    }
    if (imgIconUnit) imgIconUnit->SetSprite(std::move(_sprite));
    BattleLabel::SetShown(imgIconUnit, true);
    BattleLabel::SetShown(imgIconEnergy, true);
    BattleLabel::SetShown(textCost, true);
    BattleLabel::SetShown(imgDisable, false);
    BattleLabel::SetShown(textMax, false);
    HideCoolTime();
}

// Each COST ability takes off a flat amount, cut to a whole number before the subtraction: a cost
// of 30 with values 2.9 and 5 becomes 30 - 2 - 5 = 23.
void BtnSummon::SetCost(std::int32_t _cost) {
    for (std::size_t i = 0; i < bonusAbilityType.size(); ++i)
        if (bonusAbilityType[i] == eBonusAbilityType::COST && bonusAbilityData[i])
            _cost -= static_cast<std::int32_t>(bonusAbilityData[i]->m_fAbilityValue3);
    // A cost below 0 would pay the player for summoning.
    cost = _cost < 0 ? 0 : _cost;
    BattleLabel::SetNumber(textCost, cost);
}

// Each COOLDOWN ability takes its percentage of what the previous one left, so the reductions do
// not simply add up: 10 s with 20 and 10 percent becomes 8 s, then 7.2 s rather than 7 s.
void BtnSummon::SetCoolTime(float _coolTime) {
    for (std::size_t i = 0; i < bonusAbilityType.size(); ++i)
        if (bonusAbilityType[i] == eBonusAbilityType::COOLDOWN && bonusAbilityData[i])
            _coolTime -= _coolTime * bonusAbilityData[i]->m_fAbilityValue3 / 100.0f;
    coolTime = _coolTime;
}

bool BtnSummon::CanSummon() const {
    const BattleManager* manager = BattleManager::Instance();
    if (!manager || manager->battleState != eBattleState::PLAY || unitName == eUnitName::NONE) return false;
    if (isCoolTime) return false;
    if (manager->GetSpawnUnitTotalCountAlliance() >= BattleManager::MAX_ALLIANCE_UNIT_NUM) return false;
    // The limit is compared before the new unit exists: with countLimit 3, two in the count allow
    // one more and three refuse.
    if (countLimit > 0 && manager->GetUnitSpawnAllianceCount(unitName) >= countLimit) return false;
    return manager->scEnergyGage && manager->scEnergyGage->energy() >= cost;
}

void BtnSummon::OnBtnSummon(int type) {
    if (unitName == eUnitName::NONE) return;
    // A finger held while the battle changes state still gets its button back to size on release.
    if (type == 1) {
        press_.Set(tr, false);
        return;
    }
    BattleManager* manager = PlayingManager();
    if (!manager) return;
    if (type == 0) {
        press_.Set(tr, true);
        return;
    }
    if (type != 2) return;
    const bool ok = CanSummon();
    manager->Events().OnInput("summon", slotIndex, ok);
    if (!ok) {
        manager->PlaySoundEffect(eSound::Common_button_cannot);
        return;
    }
    // CanSummon has just confirmed that the gauge exists and holds at least the cost, so the
    // payment needs no null check and cannot go below 0.
    StartCoolTime();
    manager->scEnergyGage->set_energy(manager->scEnergyGage->energy() - cost);
    manager->SpawnAlliance(unitName);
}

void BtnSummon::CheckDisable() {
    const BattleManager* manager = BattleManager::Instance();
    // An empty slot is skipped so that it keeps the look Init gave it.
    if (!manager || unitName == eUnitName::NONE) return;
    const bool limitReached = countLimit > 0 && manager->GetUnitSpawnAllianceCount(unitName) >= countLimit;
    const bool enough = manager->scEnergyGage && manager->scEnergyGage->energy() >= cost;
    if (!manager->GetIsMaxUnitSummon() && !limitReached && enough) {
        BattleLabel::SetShown(imgDisable, false);
        BattleLabel::SetShown(textMax, false);
        return;
    }
    BattleLabel::SetShown(imgDisable, true);
    BattleLabel::SetText(textMax, kMaxText);
    // MAX stands for the unit's own limit only. Too little energy, or GetIsMaxUnitSummon alone,
    // greys the button without the text.
    BattleLabel::SetShown(textMax, limitReached);
}

void BtnSummon::SetDisableState() {
    if (unitName == eUnitName::NONE) return;
    ien_SummonCoolTime.Stop();
    if (imgCoolTime) imgCoolTime->SetFillAmount(1.0f);
    BattleLabel::SetShown(imgCoolTime, true);
    BattleLabel::SetShown(textCoolTime, false);
    BattleLabel::SetShown(imgDisable, true);
}

// Drops an interrupted cool-down instead of resuming it, so the unit can be summoned at once if
// energy and counts allow. The grey image is left for CheckDisable to update.
void BtnSummon::SetContinueState() {
    if (unitName == eUnitName::NONE) return;
    HideCoolTime();
}

void BtnSummon::SetRetryState() {
    if (unitName == eUnitName::NONE) return;
    HideCoolTime();
    // Without this reset, the units counted in the last attempt would still use up countLimit in
    // the new one.
    if (BattleManager* manager = BattleManager::Instance()) manager->ResetUnitSpawnAllianceCount(unitName);
}

void BtnSummon::HideCoolTime() {
    ien_SummonCoolTime.Stop();
    isCoolTime = false;
    BattleLabel::SetShown(imgCoolTime, false);
    BattleLabel::SetShown(textCoolTime, false);
}

// Start comes before the first step, since a coolTime of 0 ends within that step and HideCoolTime
// must have the last word on the routine and images.
void BtnSummon::StartCoolTime() {
    isCoolTime = true;
    deltaTimeCoolTime = 0.0f;
    if (imgCoolTime) imgCoolTime->SetFillAmount(1.0f);
    BattleLabel::SetShown(imgCoolTime, true);
    BattleLabel::SetShown(textCoolTime, true);
    ien_SummonCoolTime.Start();
    StepCoolTime();
}

void BtnSummon::StepCoolTime() {
    deltaTimeCoolTime += engine::FrameClock::Instance().DeltaTime();
    BattleLabel::ShowCoolDown(textCoolTime, imgCoolTime, coolTime, deltaTimeCoolTime);
    if (deltaTimeCoolTime < coolTime) return;
    HideCoolTime();
}

// Due decides whether the routine gets a step in this call; a stopped cool-down stays where it is.
void BtnSummon::StepRoutines() {
    if (ien_SummonCoolTime.Due()) StepCoolTime();
}
