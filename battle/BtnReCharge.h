#pragma once
#include <cstdint>

#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "battle/PressFeedback.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

// The recharge button: spends energy to raise the recharge level for the rest of the battle, which
// shortens the charge time and raises the energy cap; after each level change it waits 8 s.
class BtnReCharge : public engine::Component, public BattleRoutineDriver {
  public:
    engine::Text* textNowLv = nullptr;
    engine::Text* textLvUpCost = nullptr;
    engine::Node* textLvUpObj = nullptr;
    engine::Node* textLvMaxObj = nullptr;
    engine::Image* imgDisable = nullptr;
    engine::Image* imgCoolTime = nullptr;
    std::int32_t rechargeLevelNow = 1;
    std::int32_t rechargeLevelUpCost = 5;
    float coolTime = 8.0f;
    float deltaTimeCoolTime = 0.0f;
    BattleRoutine ien_ReChargeCoolTime;
    bool isCoolTime = false;
    engine::Node* tr = nullptr;

    void Init(std::int32_t level);
    void Continue();
    void CheckDisable();
    void SetDisableState();
    // 0 pressed, 1 released, 2 clicked; only a click raises the level.
    void OnBtnRecharge(int type);

    bool IsTopLevel() const;

  protected:
    void Awake() override;
    void StepRoutines() override;

  private:
    PressFeedback press_;
    // The row's charge time and cap go to the energy gauge.
    void ApplyLevel();
    void SetUpNextCost();
    void StartCoolTime();
    void StepCoolTime();
};
