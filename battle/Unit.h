#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "battle/BattleWait.h"
#include "data/Enums.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/scene/Component.h"
#include "progress/BattleUnitData.h"

namespace engine {
class Animator;
class BoxCollider2D;
class Node;
class SortingGroup;
class SpriteRenderer;
struct AnimationEvent;
}  // namespace engine

class ParticleControl;

class Base;

// One fighter on the battlefield, of either team: its stats, hit points, state machine and the
// animation it shows, its walk, the check for a target in front of it, hits, heals, death and the
// poses of the battle's end. How a unit deals its damage belongs to the concrete kinds (UnitMelee,
// ...), which supply CheckAttackAble and the operations their attack clips call.
//
// Unit objects are made once by the battle manager's pools and reused; the manager is the only caller
// of the life-cycle operations. Every signed distance of an enemy (walk speed, ranges, knock-back
// speed) is stored negated, so one formula serves both teams. Nothing here keeps a pointer to another
// unit across frames: others are reached through UnitHandle.
class Unit : public engine::Component, public BattleRoutineDriver {
  public:
    // ---- Parts of the model, fetched when the object is made ----
    engine::Animator* animator = nullptr;
    engine::Node* tr = nullptr;
    engine::BoxCollider2D* coll2D = nullptr;
    engine::SortingGroup* sortGroup = nullptr;
    // The last forward line check.
    engine::RaycastHit2D isRayAttackCheck;
    int targetLayerMask = 0;

    eUnitState unitState = eUnitState::IDLE;
    eUnitTeam unitTeam = eUnitTeam::ALLIANCE;
    eUnitType unitType = eUnitType::NORMAL;
    std::int32_t hpMax = 0;
    std::int32_t atk = 0;
    float walkSpeed = 0.0f;
    eUnitAtkType unitAtkType = eUnitAtkType::NONE;
    float atkRange = 0.0f;
    float dmgRange = 0.0f;
    eUnitSkill unitSkill = eUnitSkill::NONE;
    float skPersent = 0.0f;
    float skDuration = 0.0f;
    float skTemp = 0.0f;
    bool isHitWhirlwind = false;
    bool isHitFrost = false;
    std::array<eBonusAbility, 3> bonusAbility{eBonusAbility::NONE, eBonusAbility::NONE, eBonusAbility::NONE};
    std::array<eBonusAbilityType, 3> bonusAbilityType{eBonusAbilityType::NONE, eBonusAbilityType::NONE,
                                                      eBonusAbilityType::NONE};
    bool isUseAble = true;
    engine::Node* trAtkCheckPos = nullptr;
    engine::Node* trHpBarPos = nullptr;
    eUnitName unitName = eUnitName::NONE;
    bool isEnemyBoss = false;
    float walkSpeedNow = 0.0f;
    engine::Vec3 scaleBase;
    engine::Vec3 scalePowerUp;
    float scaleSpeed = 2.0f;
    bool isShowUnitHpBar = false;
    std::int32_t iHp = 0;
    BattleRoutine ien_InBattle;
    std::vector<engine::SpriteRenderer*> listAllSpriteRenderer;
    bool isColorUnitHit = false;
    BattleRoutine ien_DamageEffect;
    engine::Color nowColor;

    // ---- Timed effects of attacks and skills ----
    bool isSkillActPoison = false;
    // Whole seconds of poison gone by.
    float deltaTimePoison = 0.0f;
    BattleRoutine ien_SkillPoison;
    // The marks of poison, slow and haste, lent by the effect pools while the effect lasts.
    ParticleControl* effectUnitBuffPoison = nullptr;
    bool isSkillActStun = false;
    float deltaTimeStun = 0.0f;
    BattleRoutine ien_SkillStun;
    bool isSkillActKnockBack = false;
    float knockBackSpeed = -6.0f;
    BattleRoutine ien_KnockBack;
    bool isSkillActPowerUp = false;
    std::int32_t atkPowerUp = 0;
    float deltaTimePowerUp = 0.0f;
    BattleRoutine ien_SkillPowerUp;
    BattleRoutine ien_UnitScalePowerUp;
    BattleRoutine ien_UnitScaleBase;
    bool isSkillActSlow = false;
    float saveSlowPersent = 0.0f;
    float deltaTimeSlow = 0.0f;
    BattleRoutine ien_SkillSlow;
    ParticleControl* effectUnitBuffSlow = nullptr;
    bool isSkillActHast = false;
    float saveHastPersent = 0.0f;
    float deltaTimeHast = 0.0f;
    BattleRoutine ien_SkillHast;
    ParticleControl* effectUnitBuffHast = nullptr;

    // Counts every spawn of any unit of the battle; names this unit's current stay in play in the
    // battle's reports and in UnitHandle. 0 while it has never been spawned.
    std::int32_t spawnId = 0;

    Unit() = default;
    ~Unit() override = default;

    // ---- Life cycle, called by the battle manager ----

    // Once, right after the object was made from its template and named after its kind.
    void InitUnit(eUnitTeam team);
    // Copies every stat; an enemy's walk speed and ranges are stored negated.
    void SetUnitAbility(const BattleUnitData& data);
    void SetBonunAbility(const std::array<eBonusAbility, 3>& abilities);
    // Puts a pooled unit into play.
    void SpwanUnit();
    // Returns the unit to its pool.
    void ResetUnit();
    // After a continue; the battle is already back in PLAY.
    void ContinueUnit();
    // At the battle's end: the victory or defeat pose.
    void ChangeBattleResultState();

    // ---- Combat ----

    // The only way states change during play; nothing outside PLAY.
    void ChangeState(eUnitState state);
    // True when the unit has something to act on; it has then already switched to the state it needs.
    virtual bool CheckAttackAble() = 0;
    void Moving();
    void Damage(std::int32_t damage);
    void HpHeal(std::int32_t heal);
    std::int32_t GetReduceHp() const { return hpMax - iHp; }
    std::int32_t GetAtk() const { return isSkillActPowerUp ? atkPowerUp : atk; }
    void PlaySound(eSound sound);
    void PlaySoundRandom(eSound sound);

    // The hit-point property: writes are clamped into [0, hpMax]; reaching 0 kills.
    std::int32_t hp() const { return iHp; }
    void set_hp(std::int32_t value);

    // ---- Tints ----
    void ChangeRendererColor(engine::Color color);
    void ChangeRendererColorReset();
    void ChangeRendererColorUnit();

    void RemoveAllSkillAct();

    // ---- Timed effects. Each does nothing on a tower, a dying unit or a free one; applying an effect
    // that is running starts it afresh with the new figures (effects never stack). ----

    // `damage` at every whole second of scaled time, except the one that reaches `duration`.
    void SkillActPoison(float duration, std::int32_t damage);
    void SkillActStun(float duration);
    // Pushed back `distance` towards its own side; deals `damage` on arrival when above 0.
    void SkillActKnockBack(float distance, std::int32_t damage);
    // Attack raised by atkUpPersent percent (rounded up) while the unit eases to 1.2 times its size.
    void SkillActPowerUp(float duration, float atkUpPersent);
    void SkillActSlow(float duration, float persent);
    void SkillActHast(float duration, float persent);
    // An effect that follows the unit (its health-bar anchor for the stun mark) for `playTime` seconds,
    // 0 for the effect's own time.
    void PlayFollowEffect(eEffect effect, float playTime);
    // Animation speed and walk speed from the slow and haste running now.
    void CalculateAniSpeed();
    void CalculateWalkSpeed();

    // In play: spawned and not yet back in its pool (dying units included).
    bool IsInPlay() const { return !isUseAble; }
    bool IsDying() const { return unitState == eUnitState::DIE; }
    // Neither free nor dying: can be hit, healed and affected.
    bool IsLive() const { return !isUseAble && unitState != eUnitState::DIE; }
    engine::Vec3 Position() const;

  protected:
    // The forward target check shared by the melee, ranged and gun kinds: a line from trAtkCheckPos
    // over atkRange against targetLayerMask; anything hit switches the unit to ATTACK.
    bool CheckForwardTarget();
    // A line from trAtkCheckPos over `length` along x against targetLayerMask.
    engine::RaycastHit2D CastForward(float length) const;
    // The single-target hit of the melee and gun kinds: the first unit or base on a line of `length`
    // takes the attack, and a unit hit may take this unit's skill. Answers the damage dealt (the attack
    // before any power-up this hit starts), and what was hit in `unitHit` / `baseHit`.
    std::int32_t StrikeForward(float length, Unit*& unitHit, Base*& baseHit);
    // Kinds register the operations their clips call here; called once from InitUnit.
    virtual void RegisterAnimationEvents();
    void StepRoutines() override;

  private:
    // The parts of the model, once its tree is complete.
    void FetchParts();
    void StepInBattle();
    void StartDamageEffect();
    void StepDamageEffect();
    void StepKnockBack();
    void StepSkillPoison();
    void StepSkillStun();
    void StepSkillPowerUp();
    void StepUnitScale(BattleRoutine& routine, engine::Vec3 goal);
    void StepSkillSlow();
    void StepSkillHast();
    // Towers, dying units and free units take no timed effect.
    bool TakesSkillAct() const;
    // The percent by which haste and slow together change the unit's speeds.
    float SpeedPersent() const;
    // The standing tint again, unless the hit flash is showing (its end restores it).
    void RestoreTint();
    void StopSkillRoutines();
    // A lasting mark on the unit from the effect pools, unless it has one; and its return.
    void AttachBuffMark(eEffect effect, ParticleControl*& mark);
    static void ReturnBuffMark(ParticleControl*& mark);
    // The bonus slots of kind BOOM go off at the end of an allied unit's death clip.
    void ExplodeBonusAbility();
    void ShowAnimation(int animationNumber);
    // Stores the state and reports it.
    void SetUnitState(eUnitState state);
    std::int32_t ClampHp(std::int32_t value) const;
    // The flags, routines and speeds of every timed effect, without touching the tint.
    void ClearSkillState();

    bool partsFetched_ = false;
    bool reportStates_ = true;
    float deltaTimeDamageEffect_ = 0.0f;
    float knockBackTargetPosX_ = 0.0f;
    std::int32_t knockBackDamage_ = 0;
    float poisonDuration_ = 0.0f;
    std::int32_t poisonDamage_ = 0;
    BattleWait poisonWait_;
    float stunDuration_ = 0.0f;
    float powerUpDuration_ = 0.0f;
    float slowDuration_ = 0.0f;
    float hastDuration_ = 0.0f;
};
