#pragma once
#include <cstdint>

#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

// The player's energy in a battle: it refills one point per chargeTime of play while below its cap,
// and summons and recharge levels are paid from it. The cap and charge time are the current recharge
// level's (BtnReCharge sets them).
class EnergyGage : public engine::Component, public BattleRoutineDriver {
  public:
    engine::Text* textEnergyMax = nullptr;
    engine::Text* textEnergyNow = nullptr;
    std::int32_t max = 0;
    float chargeTime = 0.0f;
    float deltaChargeTime = 0.0f;
    BattleRoutine ien_EnergyTime;
    std::int32_t iEnergy = 0;

    // The energy property: writes are clamped into [0, max] and shown.
    std::int32_t energy() const { return iEnergy; }
    void set_energy(std::int32_t value);

    void SetChargeTime(float _chargeTime, std::int32_t _max);
    // The battle's start: the smaller of the cap and 10, and the fill starts.
    void Init();
    // After a continue: full, and the fill goes on.
    void Continue();
    void StopEnergyTime();

  protected:
    void Awake() override;
    void StepRoutines() override;

  private:
    void StepEnergyTime();
    void ShowEnergy();
    void ShowMax();
};
