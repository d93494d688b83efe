#pragma once
#include <cstdint>
#include <string_view>

#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "battle/BattleTarget.h"
#include "battle/BattleWait.h"
#include "data/Enums.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class BoxCollider2D;
class Node;
class SpriteRenderer;
}  // namespace engine

class HpBarBase;

// One end of the battlefield: a castle with hit points that units, projectiles and skills damage. It
// shakes and flashes when hit, shows its health bar from its first hit on and falls when its hit points
// reach 0, which ends the battle. The three kinds differ in what a write of the hit points does:
// BaseAlliance (the player's), BaseEnemy (a story stage's, which also calls the bosses) and
// BaseEnemyInfinite (endless mode's, which never falls).
class Base : public engine::Component, public BattleRoutineDriver {
  public:
    engine::Node* trHpBarPos = nullptr;
    std::int32_t hpMax = 0;
    engine::Node* tr = nullptr;
    // The picture (the first child): the part that shakes.
    engine::Node* tr_Base = nullptr;
    // The point that area attacks test against: the collider's inner edge.
    engine::Vec3 wideDamageCheckPos;
    bool isHitWhirlwind = false;
    engine::Animator* animator = nullptr;
    engine::BoxCollider2D* coll2D = nullptr;
    eBaseState baseState = eBaseState::IDLE;
    bool isShowHpBar = false;
    HpBarBase* scHpBarBase = nullptr;
    std::int32_t iHp = 0;
    engine::Vec3 originPos;
    float shakeTime = 0.0f;
    float shakeAmount = 0.06f;
    float decreaseFactor = 1.0f;
    engine::Vec3 effPosControl{0.0f, 0.5f, 0.0f};
    float effRange = 0.75f;
    engine::SpriteRenderer* baseSpriteRenderer = nullptr;
    int bossCallCount = 0;
    BattleRoutine ien_DamageBlink;

    // The hit-point property: what a write does is the kind's rule.
    virtual std::int32_t hp() const { return iHp; }
    virtual void set_hp(std::int32_t value) = 0;
    virtual void Init(std::int32_t _hp, engine::Vec3 _pos);
    virtual void Damage(std::int32_t _damage);

    // When startPos <= x of wideDamageCheckPos <= endPos: Damage(atk) and true.
    bool wideDamageCheck(float _startPos, float _endPos, std::int32_t _atk);
    // `_trPos`'s position + effPosControl + a random point within effRange.
    engine::Vec3 get_EffectPos(const engine::Node& _trPos) const;
    void ChangeState(eBaseState _state);
    void OffCollider();
    void HideHpBar();
    void SetRetryState();
    void SetContinueStateAliance();
    void SetContinueStateEnemy();
    // Called by the base's clips.
    void setShake() { shakeTime = 0.1f; }
    void FallAniEnd();
    void PlayFallSound();

    virtual eUnitTeam Team() const = 0;
    BattleTarget Target() const;

  protected:
    void Update() override;
    void StepRoutines() override;
    // The parts of the model, once its tree is complete; also gives the base its tag and layer.
    void FetchParts();
    // Clamps a write into [0, hpMax]; at 0 or less, unless fallen already, the fall and `endState`.
    // True when this write made the base fall.
    bool WriteHp(std::int32_t value, eBattleState endState);
    void ReportDamage(std::int32_t amount, std::int32_t after) const;

  private:
    void StartBlink();
    void StepBlink();

    bool partsFetched_ = false;
    // 0: red, waiting 0.07 s; 1: black, waiting 0.03 s.
    int blinkPhase_ = 0;
    BattleWait blinkWait_;
};
