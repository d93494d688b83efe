#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "battle/PressFeedback.h"
#include "data/Enums.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class Text;
struct Sprite;
}  // namespace engine

struct BonusAbilityTableData;

// One summon button, for one party slot: it spends the unit's cost in energy to put one allied unit of
// its kind into play, then waits out the unit's cool-down. It is greyed out while the unit cannot be
// summoned (too little energy, its count limit reached, 60 allies in play); an empty slot looks
// permanently unavailable and ignores all input.
class BtnSummon : public engine::Component, public BattleRoutineDriver {
  public:
    engine::Image* imgIconUnit = nullptr;
    engine::Image* imgIconEnergy = nullptr;
    engine::Image* imgDisable = nullptr;
    engine::Text* textMax = nullptr;
    engine::Image* imgCoolTime = nullptr;
    engine::Text* textCoolTime = nullptr;
    engine::Text* textCost = nullptr;
    engine::Node* tr = nullptr;
    eUnitName unitName = eUnitName::NONE;
    std::int32_t cost = 0;
    float coolTime = 0.0f;
    // Most units of this kind alive at once; 0 or less: no limit.
    std::int32_t countLimit = 0;
    float deltaTimeCoolTime = 0.0f;
    BattleRoutine ien_SummonCoolTime;
    bool isCoolTime = false;
    std::array<eBonusAbility, 3> bonusAbility{eBonusAbility::NONE, eBonusAbility::NONE, eBonusAbility::NONE};
    std::array<eBonusAbilityType, 3> bonusAbilityType{eBonusAbilityType::NONE, eBonusAbilityType::NONE,
                                                      eBonusAbilityType::NONE};
    std::array<const BonusAbilityTableData*, 3> bonusAbilityData{nullptr, nullptr, nullptr};
    // The button's party slot, 0 to 5.
    int slotIndex = 0;

    void Init(eUnitName _unitName, std::shared_ptr<const engine::Sprite> _sprite);
    // Both after the bonus abilities of kind COST / COOLDOWN.
    void SetCost(std::int32_t _cost);
    void SetCoolTime(float _coolTime);
    void SetCountLimit(std::int32_t _countLimit) { countLimit = _countLimit; }
    void CheckDisable();
    void SetDisableState();
    void SetRetryState();
    void SetContinueState();
    // 0 pressed, 1 released, 2 clicked; only a click summons.
    void OnBtnSummon(int type);

    // Whether a click now would summon.
    bool CanSummon() const;

  protected:
    void Awake() override;
    void StepRoutines() override;

  private:
    PressFeedback press_;
    void StartCoolTime();
    void StepCoolTime();
    void HideCoolTime();
};
