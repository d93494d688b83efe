#pragma once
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

// One battle-skill button, for one of the player's two chosen skills: a click casts the skill for free
// at the player's level figures and starts its cool-down. Every skill starts the battle on a full
// cool-down. An empty slot looks permanently unavailable and ignores all input.
class BtnSkill : public engine::Component, public BattleRoutineDriver {
  public:
    engine::Image* imgIconSkill = nullptr;
    engine::Image* imgDisable = nullptr;
    engine::Image* imgCoolTime = nullptr;
    engine::Text* textCoolTime = nullptr;
    engine::Node* tr = nullptr;
    eSkillName skillName = eSkillName::NONE;
    float coolTime = 0.0f;
    float duration = 0.0f;
    float skillValue1 = 0.0f;
    float skillValue2 = 0.0f;
    float deltaTimeCoolTime = 0.0f;
    bool isCoolTime = false;
    BattleRoutine ien_SkillCoolTime;
    // The button's skill slot, 0 or 1.
    int slotIndex = 0;

    // The figures come from the player's record of the skill; a skill the player does not own leaves
    // the slot empty.
    void Init(eSkillName _skillName, std::shared_ptr<const engine::Sprite> _sprite);
    // 0 pressed, 1 released, 2 clicked; only a click casts, and only in PLAY.
    void OnBtnSkill(int type);
    // End of the battle: the cool-down stops where it is, the button greys out.
    void SetDisableState();
    // A new attempt: a full cool-down again.
    void SetRetryState();
    // After a continue: an interrupted cool-down resumes where it stopped.
    void SetContinueState();

  protected:
    void Awake() override;
    void StepRoutines() override;

  private:
    void SetEmpty();
    // Grows the button on a press and gives the size back on the release that follows, once each.
    void StartCoolTime();
    void ContinueCoolTime();
    void StepCoolTime();
    void HideCoolTime();

    // The press grew the button and its release has not come yet.
    PressFeedback press_;
};
