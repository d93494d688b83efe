/*
 * Holds the energy and refills it one point per charge time while the battle is in PLAY. Init and
 * Continue fill the gauge and start the routine, which StepRoutines then steps when due; changes
 * go through set_energy, which clamps, shows and reports the value.
 */
#include "battle/EnergyGage.h"

#include "battle/BattleEventSink.h"
#include "battle/BattleLabel.h"
#include "battle/BattleManager.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Node.h"

namespace {

constexpr std::int32_t kStartEnergy = 10;

}  // namespace

void EnergyGage::Awake() {
    StartRoutineDriver(Owner().Id());
}

void EnergyGage::set_energy(std::int32_t value) {
    if (value > max) value = max;
    // Checked after the upper bound, so a negative max still ends at 0.
    if (value < 0) value = 0;
    iEnergy = value;
    ShowEnergy();
    if (BattleManager* manager = BattleManager::Instance()) manager->Events().OnEnergy(iEnergy, max);
}

void EnergyGage::SetChargeTime(float _chargeTime, std::int32_t _max) {
    chargeTime = _chargeTime;
    max = _max;
    ShowMax();
    ShowEnergy();
}

void EnergyGage::Init() {
    // A max of 8 starts at 8, a max of 20 at 10.
    set_energy(max < kStartEnergy ? max : kStartEnergy);
    deltaChargeTime = 0.0f;
    ien_EnergyTime.Start();
    StepEnergyTime();
}

void EnergyGage::Continue() {
    // Unlike Init, this keeps deltaChargeTime, so a partly elapsed charge carries over.
    set_energy(max);
    ien_EnergyTime.Start();
    StepEnergyTime();
}

void EnergyGage::StopEnergyTime() {
    ien_EnergyTime.Stop();
}

void EnergyGage::StepEnergyTime() {
    const BattleManager* manager = BattleManager::Instance();
    if (!manager || manager->battleState != eBattleState::PLAY) return;
    // Time at the cap is not banked: a point spent at the cap takes a whole charge time to come back.
    if (iEnergy >= max) return;
    deltaChargeTime += engine::FrameClock::Instance().DeltaTime();
    if (deltaChargeTime < chargeTime) return;
    // Time beyond chargeTime is dropped, and one step adds at most one point.
    deltaChargeTime = 0.0f;
    set_energy(iEnergy + 1);
}

void EnergyGage::ShowEnergy() {
    BattleLabel::SetNumber(textEnergyNow, iEnergy);
}

void EnergyGage::ShowMax() {
    BattleLabel::SetNumber(textEnergyMax, max);
}

void EnergyGage::StepRoutines() {
    if (ien_EnergyTime.Due()) StepEnergyTime();
}
