/*
 * Trades energy for recharge levels. A click that passes the checks restarts the cool-down, raises
 * the level, hands the new row's figures to the energy gauge, pays and then looks up the next
 * price; Init goes through the same level, price and cool-down steps without paying. StepRoutines
 * advances the cool-down, and isCoolTime refuses clicks until it ends. CheckDisable sets the grey
 * look from energy and level alone, since the cool-down has its own image.
 */
#include "battle/BtnReCharge.h"

#include <string>

#include "battle/BattleEventSink.h"
#include "battle/BattleLabel.h"
#include "battle/BattleManager.h"
#include "battle/EnergyGage.h"
#include "data/DefineClass.h"
#include "data/RechargeTableData.h"
#include "data/TableDataManager.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ui/StaticUtils.h"

void BtnReCharge::Awake() {
    tr = &Owner();
    StartRoutineDriver(Owner().Id());
}

bool BtnReCharge::IsTopLevel() const {
    return rechargeLevelNow >= DefineClass::MAX_RECHARGE_NUM();
}

void BtnReCharge::Init(std::int32_t level) {
    rechargeLevelNow = level;
    BattleLabel::SetNumber(textNowLv, rechargeLevelNow);
    if (textLvUpObj) textLvUpObj->SetActive(true);
    if (textLvMaxObj) textLvMaxObj->SetActive(false);
    ApplyLevel();
    SetUpNextCost();
    StartCoolTime();
}

// A level without a table row is only logged: the gauge keeps its former charge time and cap,
// while rechargeLevelNow stays as it is.
void BtnReCharge::ApplyLevel() {
    const RechargeTableData* row = TableDataManager::Instance().get_RechargeTableData(rechargeLevelNow);
    BattleManager* manager = BattleManager::Instance();
    if (!row) {
        engine::Log::Error("recharge level " + std::to_string(rechargeLevelNow) +
                           " has no recharge table row");
        return;
    }
    if (manager && manager->scEnergyGage)
        manager->scEnergyGage->SetChargeTime(row->m_fRechargingTime, row->m_nMaxEnergy);
}

// The price of a level stands in that level's own row, so at level 1 the button shows the cost
// from row 2. At the top level rechargeLevelUpCost keeps its last value, and IsTopLevel is what
// stops a further purchase.
void BtnReCharge::SetUpNextCost() {
    if (IsTopLevel()) {
        if (textLvUpObj) textLvUpObj->SetActive(false);
        if (textLvMaxObj) textLvMaxObj->SetActive(true);
        BattleLabel::SetText(textLvUpCost, "");
        return;
    }
    if (const RechargeTableData* next =
            TableDataManager::Instance().get_RechargeTableData(rechargeLevelNow + 1))
        rechargeLevelUpCost = next->m_nRechargeLvUpCost;
    BattleLabel::SetNumber(textLvUpCost, rechargeLevelUpCost);
}

// The cool-down starts again from zero, even if it had already run out when the battle stopped.
void BtnReCharge::Continue() {
    StartCoolTime();
}

void BtnReCharge::CheckDisable() {
    const BattleManager* manager = BattleManager::Instance();
    const bool poor =
        !manager || !manager->scEnergyGage || manager->scEnergyGage->energy() < rechargeLevelUpCost;
    BattleLabel::SetShown(imgDisable, poor || IsTopLevel());
}

// isCoolTime is left as it was. If it was true, the stopped routine no longer clears it, and
// clicks are refused until StartCoolTime runs again.
void BtnReCharge::SetDisableState() {
    ien_ReChargeCoolTime.Stop();
    if (imgCoolTime) imgCoolTime->SetFillAmount(1.0f);
    BattleLabel::SetShown(imgCoolTime, true);
    BattleLabel::SetShown(imgDisable, true);
}

void BtnReCharge::OnBtnRecharge(int type) {
    // A finger held while the battle changes state still gets its button back to size on release.
    if (type == 1) {
        press_.Set(tr, false);
        return;
    }
    BattleManager* manager = BattleManager::Instance();
    if (!manager || manager->battleState != eBattleState::PLAY) return;
    if (type == 0) {
        press_.Set(tr, true);
        return;
    }
    if (type != 2) return;
    EnergyGage* gage = manager->scEnergyGage;
    // Energy equal to the price is enough: 5 energy buys a level that costs 5.
    const bool ok = !isCoolTime && !IsTopLevel() && gage && gage->energy() >= rechargeLevelUpCost;
    manager->Events().OnInput("recharge", -1, ok);
    if (!ok) {
        manager->PlaySoundEffect(eSound::Common_button_cannot);
        return;
    }
    StartCoolTime();
    // Holds the price of the level being bought; SetUpNextCost below replaces rechargeLevelUpCost
    // with the following one.
    const std::int32_t paid = rechargeLevelUpCost;
    ++rechargeLevelNow;
    BattleLabel::SetNumber(textNowLv, rechargeLevelNow);
    ApplyLevel();
    // Clamped into [0, the new cap] by the gauge.
    gage->set_energy(gage->energy() - paid);
    SetUpNextCost();
    manager->PlaySoundEffect(eSound::Recharge_lvup);
}

void BtnReCharge::StartCoolTime() {
    isCoolTime = true;
    deltaTimeCoolTime = 0.0f;
    if (imgCoolTime) imgCoolTime->SetFillAmount(1.0f);
    BattleLabel::SetShown(imgCoolTime, true);
    ien_ReChargeCoolTime.Start();
    // The routine is started before this first step because the step may already finish the
    // cool-down, and its Stop must come last.
    StepCoolTime();
}

void BtnReCharge::StepCoolTime() {
    deltaTimeCoolTime += engine::FrameClock::Instance().DeltaTime();
    BattleLabel::ShowCoolDown(nullptr, imgCoolTime, coolTime, deltaTimeCoolTime);
    if (deltaTimeCoolTime < coolTime) return;
    ien_ReChargeCoolTime.Stop();
    isCoolTime = false;
    BattleLabel::SetShown(imgCoolTime, false);
}

void BtnReCharge::StepRoutines() {
    if (ien_ReChargeCoolTime.Due()) StepCoolTime();
}
