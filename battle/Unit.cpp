/*
 * Runs one battle unit as a small state machine: StepInBattle looks for a target, walks, swings or
 * finishes dying, while StepRoutines also advances the hit flash and the timed effects. Units are
 * reused. InitUnit prepares the object, SetUnitAbility gives it its numbers, SpwanUnit puts it
 * into play and ResetUnit parks it again once its death clip has ended. A blow travels from
 * StrikeForward through the target's Damage to set_hp, which starts the dying. The timed effects
 * share the walk speed, animator speed, tint and scale, so these are worked out from the effect
 * flags rather than changed step by step.
 */
#include "battle/Unit.h"

#include <cmath>
#include <string>

#include "battle/Base.h"
#include "battle/BattleEventSink.h"
#include "battle/BattleManager.h"
#include "battle/EffectParticleControl.h"
#include "engine/anim/Animator.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "shell/ui/StaticUtils.h"

namespace {

// Length of the hit flash. With steps of 1/30 s the first step counts 0.033 and the second 0.067,
// which ends it.
constexpr float kDamageEffectSeconds = 0.06f;

// Compares the squared distance, so colours closer than 0.00001 count as equal. One step of an
// 8-bit channel is about 0.004 and is still told apart.
bool SameColor(engine::Color a, engine::Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

float DeltaTime() {
    return engine::FrameClock::Instance().DeltaTime();
}

bool InPlay(const BattleManager* manager) {
    return manager && manager->battleState == eBattleState::PLAY;
}

}  // namespace

engine::Vec3 Unit::Position() const {
    return tr ? tr->Position() : engine::Vec3{};
}

// Looks the parts up once; later calls return at once. Animator, collider, sorting group and the
// two child nodes may stay null, so their users test them first.
void Unit::FetchParts() {
    if (partsFetched_) return;
    partsFetched_ = true;
    engine::Node& node = Owner();
    tr = &node;
    animator = node.GetComponent<engine::Animator>();
    coll2D = node.GetComponent<engine::BoxCollider2D>();
    sortGroup = node.GetComponent<engine::SortingGroup>();
    listAllSpriteRenderer = node.GetComponentsInChildren<engine::SpriteRenderer>(true);
    trAtkCheckPos = node.FindDeep("trAtkCheckPos");
    trHpBarPos = node.FindDeep("trHpBarPos");
    if (!animator)
        engine::Log::Error("unit " + node.Name() + " has no animator: it can neither attack nor die");
    if (!coll2D) engine::Log::Error("unit " + node.Name() + " has no collider: nothing can find it");
}

// To be run once per unit object: for an enemy each call flips the x scale and the knock-back
// speed, so a second one would turn both back. FetchParts comes first because the rest, ResetUnit
// included, needs the node in `tr`.
void Unit::InitUnit(eUnitTeam team) {
    FetchParts();
    engine::Node& node = Owner();
    if (auto name = EnumFromName<eUnitName>(node.Name())) {
        unitName = *name;
    } else {
        unitName = eUnitName::NONE;
        engine::Log::Error("unit object \"" + node.Name() + "\" is not named after a unit kind");
    }
    unitTeam = team;
    const engine::PhysicsLayers& layers = engine::PhysicsLayers::Instance();
    if (team == eUnitTeam::ALLIANCE) {
        node.SetTag(BattleManager::tagNameAlliance);
        node.SetLayer(layers.NameToLayer(BattleManager::tagNameAlliance));
        targetLayerMask = layers.GetMask({BattleManager::tagNameEnemy, BattleManager::tagNameBaseEnemy});
    } else {
        node.SetTag(BattleManager::tagNameEnemy);
        node.SetLayer(layers.NameToLayer(BattleManager::tagNameEnemy));
        // The mask holds only the other side's units and base, so a cast passes over the unit's
        // own team.
        targetLayerMask =
            layers.GetMask({BattleManager::tagNameAlliance, BattleManager::tagNameBaseAlliance});
        engine::Vec3 scale = node.LocalScale();
        scale.x = -scale.x;
        node.SetLocalScale(scale);
        // StepKnockBack adds this speed to x, and an enemy is pushed towards higher x while an
        // ally is pushed towards lower x.
        knockBackSpeed = -knockBackSpeed;
    }
    // Taken after the mirroring, so that resizing keeps an enemy facing its way: a base of (-1, 1)
    // grows to (-1.2, 1.2).
    scaleBase = node.LocalScale();
    scalePowerUp = {1.2f * scaleBase.x, 1.2f * scaleBase.y, 1.0f};
    RegisterAnimationEvents();
    StartRoutineDriver(node.Id());
    ResetUnit();
}

void Unit::RegisterAnimationEvents() {
    if (!animator) return;
    // An event whose string names no eSound is ignored.
    animator->OnEvent("PlaySound", [this](const engine::AnimationEvent& event) {
        if (auto sound = EnumFromName<eSound>(event.stringParameter)) PlaySound(*sound);
    });
    animator->OnEvent("PlaySoundRandom", [this](const engine::AnimationEvent& event) {
        if (auto sound = EnumFromName<eSound>(event.stringParameter)) PlaySoundRandom(*sound);
    });
}

// Expects speed and ranges as positive amounts. The team must be the one given to InitUnit, since
// tag, layer, target mask and mirroring were settled there.
void Unit::SetUnitAbility(const BattleUnitData& data) {
    unitTeam = data.unitTeam;
    unitType = data.unitType;
    hpMax = data.hpMax;
    atk = data.atk;
    walkSpeed = data.walkSpeed;
    unitAtkType = data.unitAtkType;
    atkRange = data.atkRange;
    dmgRange = data.dmgRange;
    unitSkill = data.unitSkill;
    skPersent = data.skPersent;
    skDuration = data.skDuration;
    skTemp = data.skTemp;
    bonusAbility = data.bonusAbility;
    // Enemies advance towards lower x, so the sign carries the direction: a speed of 2 becomes -2,
    // and a range of 1.5 casts from x to x - 1.5. Moving and CastForward then need no team check.
    if (unitTeam == eUnitTeam::ENEMY) {
        walkSpeed = -walkSpeed;
        atkRange = -atkRange;
        dmgRange = -dmgRange;
    }
    walkSpeedNow = walkSpeed;
}

void Unit::SetBonunAbility(const std::array<eBonusAbility, 3>& abilities) {
    bonusAbility = abilities;
    for (std::size_t i = 0; i < abilities.size(); ++i)
        bonusAbilityType[i] = BattleManager::GetBonusAbilityType(abilities[i]);
}

// Call after SetUnitAbility, because the hit points and the walking speed start from the values it
// stored.
void Unit::SpwanUnit() {
    BattleManager* manager = BattleManager::Instance();
    isUseAble = false;
    // A fresh id for each spawn lets the events tell apart the lives of one reused object.
    spawnId = manager ? manager->NextSpawnId() : spawnId + 1;
    iHp = hpMax;
    Owner().SetActive(true);
    // The spawn report stands for the unit's first state; the state changes of the spawn itself are not
    // reported on their own.
    reportStates_ = false;
    // Set directly rather than through ChangeState, which acts only in play: a unit spawned before play
    // begins (a retry's tower under the start banner) must not keep the pose of its last battle.
    ShowAnimation(EnumToInt(eUnitState::IDLE));
    SetUnitState(eUnitState::IDLE);
    if (coll2D) coll2D->SetEnabled(true);
    if (animator) animator->SetSpeed(1.0f);
    walkSpeedNow = walkSpeed;
    if (manager) {
        const std::string& layer = manager->GetSpawnSortingLayerName(unitTeam, unitName);
        if (sortGroup) sortGroup->SetSortingLayer(layer);
        tr->SetPosition(manager->GetSpawnPos(unitTeam, unitName));
        // Reported once the unit has its id, hit points, layer and position, so the receiver can
        // read them from it.
        manager->Events().OnSpawn(*this);
    }
    reportStates_ = true;
    ien_InBattle.Start();
    // The first step is taken here and not left to StepRoutines. State reports are on again by
    // now, so a change to WALK or ATTACK made here is reported.
    StepInBattle();
}

// Takes the unit out of play and makes it free for another spawn. The routines stop first, so none
// of them goes on moving or colouring a parked unit.
void Unit::ResetUnit() {
    ien_InBattle.Stop();
    ien_DamageEffect.Stop();
    ClearSkillState();
    BattleManager* manager = BattleManager::Instance();
    tr->SetPosition(manager ? manager->resetPos : engine::Vec3{0.0f, -15.0f, 0.0f});
    if (coll2D) coll2D->SetEnabled(false);
    // Set directly because the ChangeState below does nothing outside PLAY; the unit must be IDLE
    // in either case.
    unitState = eUnitState::IDLE;
    reportStates_ = false;
    ChangeState(eUnitState::IDLE);
    reportStates_ = true;
    Owner().SetActive(false);
    isShowUnitHpBar = false;
    isHitWhirlwind = false;
    isHitFrost = false;
    isEnemyBoss = false;
    isUseAble = true;
}

void Unit::ContinueUnit() {
    // A unit whose death clip is still playing finishes dying and leaves play as usual; waking it would
    // leave a unit standing with no hit points.
    if (isUseAble || IsDying()) return;
    ien_InBattle.Stop();
    ien_DamageEffect.Stop();
    // The battle's end cleared every effect already; nothing timed may survive into the new play.
    RemoveAllSkillAct();
    Owner().SetActive(true);
    // Takes effect only if the battle is already back in PLAY; otherwise the unit would keep its
    // VICTORY or LOSE state and StepInBattle would leave it standing.
    ChangeState(eUnitState::IDLE);
    if (coll2D) coll2D->SetEnabled(true);
    if (isShowUnitHpBar)
        if (BattleManager* manager = BattleManager::Instance()) manager->ShowHpBarUnit(*this);
    ien_InBattle.Start();
    StepInBattle();
}

// Freezes the unit in its end pose. The battle routine may go on running, since StepInBattle has
// no case for VICTORY or LOSE.
void Unit::ChangeBattleResultState() {
    if (isUseAble || IsDying()) return;
    RemoveAllSkillAct();
    if (coll2D) coll2D->SetEnabled(false);
    const BattleManager* manager = BattleManager::Instance();
    const bool won = manager && manager->battleState == eBattleState::WIN;
    const bool ally = unitTeam == eUnitTeam::ALLIANCE;
    // The unit has won when the battle's outcome matches its side: an ally on WIN, or an enemy on
    // anything else. Without a manager the battle counts as not won.
    const eUnitState result = (won == ally) ? eUnitState::VICTORY : eUnitState::LOSE;
    // Losers show the HURT animation while their state is LOSE. Both are set directly because
    // ChangeState refuses to act once PLAY is over.
    ShowAnimation(result == eUnitState::LOSE ? EnumToInt(eUnitState::HURT) : EnumToInt(eUnitState::VICTORY));
    SetUnitState(result);
}

// Outside PLAY the request is dropped: state and animation stay as they were and nothing is
// reported.
void Unit::ChangeState(eUnitState state) {
    BattleManager* manager = BattleManager::Instance();
    if (!InPlay(manager)) return;
    int number = EnumToInt(state);
    // Stun and knock-back borrow the HURT animation, or IDLE for a tower; the state stored and
    // reported is still the real one.
    if (state == eUnitState::STUN || state == eUnitState::KNOCKBACK)
        number = unitType == eUnitType::TOWER ? EnumToInt(eUnitState::IDLE) : EnumToInt(eUnitState::HURT);
    if (state == eUnitState::DIE && unitType != eUnitType::TOWER)
        manager->EffectPlayNormal(eEffect::Ghost, tr->LocalPosition(), 0.0f, unitTeam == eUnitTeam::ENEMY);
    ShowAnimation(number);
    SetUnitState(state);
}

// Going back to the entry first lets the same number start its clip again, which back-to-back
// attacks depend on.
void Unit::ShowAnimation(int animationNumber) {
    if (!animator) return;
    animator->ResetToEntry();
    animator->SetInteger("state", animationNumber);
}

void Unit::SetUnitState(eUnitState state) {
    unitState = state;
    if (!reportStates_) return;
    if (BattleManager* manager = BattleManager::Instance()) manager->Events().OnUnitState(spawnId, state);
}

void Unit::Moving() {
    engine::Vec3 position = tr->Position();
    position.x += walkSpeedNow * DeltaTime();
    tr->SetPosition(position);
}

// The hit points bar appears with the first hit and stays wanted until ResetUnit clears the flag.
void Unit::Damage(std::int32_t damage) {
    BattleManager* manager = BattleManager::Instance();
    if (!InPlay(manager)) return;
    if (!isShowUnitHpBar) {
        isShowUnitHpBar = true;
        manager->ShowHpBarUnit(*this);
    }
    manager->EffectPlayNormal(unitTeam == eUnitTeam::ALLIANCE ? eEffect::Hit_R : eEffect::Hit_B, Position(),
                              0.0f);
    StartDamageEffect();
    if (!InPlay(manager)) return;
    // Reported before set_hp so that the damage precedes the death it may cause. The event carries
    // the full blow and the hit points left: 50 damage on 30 gives 50 and 0.
    manager->Events().OnDamage(BattleTarget::OfUnit(spawnId), damage, ClampHp(iHp - damage));
    set_hp(iHp - damage);
}

void Unit::HpHeal(std::int32_t heal) {
    // The event reports what the unit gained: a heal larger than the wound stops at the maximum.
    const std::int32_t after = ClampHp(iHp + heal);
    // With 90 of 100 hit points, a heal of 30 is reported as 10 gained and 100 reached.
    if (BattleManager* manager = BattleManager::Instance())
        manager->Events().OnHeal(BattleTarget::OfUnit(spawnId), after - iHp, after);
    set_hp(iHp + heal);
}

std::int32_t Unit::ClampHp(std::int32_t value) const {
    if (value < 0) return 0;
    return value > hpMax ? hpMax : value;
}

// Every change made by Damage and HpHeal ends here. The IsDying test keeps a second blow from
// starting the death again.
void Unit::set_hp(std::int32_t value) {
    iHp = ClampHp(value);
    if (value > 0 || IsDying()) return;
    // Switched off first, so that casts no longer find the dying unit.
    if (coll2D) coll2D->SetEnabled(false);
    if (BattleManager* manager = BattleManager::Instance()) manager->Events().OnDeath(spawnId);
    ChangeState(eUnitState::DIE);
    // Also puts the animator back to normal speed. A unit slowed by 100 % would otherwise hold its
    // death clip still, and StepInBattle would wait for its end without ever removing the unit.
    RemoveAllSkillAct();
}

void Unit::PlaySound(eSound sound) {
    if (BattleManager* manager = BattleManager::Instance()) manager->PlaySoundEffect(sound);
}

void Unit::PlaySoundRandom(eSound sound) {
    if (BattleManager* manager = BattleManager::Instance()) manager->PlaySoundEffectRandom(sound);
}

// `nowColor` stands for what the renderers show. A tint set on them by another way would make this
// skip a change that is needed.
void Unit::ChangeRendererColor(engine::Color color) {
    if (SameColor(color, nowColor)) return;
    nowColor = color;
    for (engine::SpriteRenderer* renderer : listAllSpriteRenderer) renderer->SetColor(color);
}

// Poison takes precedence over slow when both are active.
void Unit::ChangeRendererColorReset() {
    if (isSkillActPoison)
        ChangeRendererColor(StaticUtils::colorUnitPoison);
    else if (isSkillActSlow)
        ChangeRendererColor(StaticUtils::colorUnitSlow);
    else
        ChangeRendererColor(StaticUtils::colorReset);
}

// Leaves a running hit flash alone; when it ends, StepDamageEffect picks the tint from the same
// flags.
void Unit::ChangeRendererColorUnit() {
    if (isColorUnitHit) return;
    if (isSkillActPoison)
        ChangeRendererColor(StaticUtils::colorUnitPoison);
    else if (isSkillActSlow)
        ChangeRendererColor(StaticUtils::colorUnitSlow);
}

void Unit::RemoveAllSkillAct() {
    ClearSkillState();
    ChangeRendererColor(StaticUtils::colorReset);
}

void Unit::StopSkillRoutines() {
    ien_SkillPoison.Stop();
    ien_SkillStun.Stop();
    ien_KnockBack.Stop();
    ien_SkillPowerUp.Stop();
    ien_UnitScalePowerUp.Stop();
    ien_UnitScaleBase.Stop();
    ien_SkillSlow.Stop();
    ien_SkillHast.Stop();
}

void Unit::ClearSkillState() {
    // A unit still easing back from a power-up is resized too, not only one still powered up.
    const bool resized =
        isSkillActPowerUp || ien_UnitScalePowerUp.IsRunning() || ien_UnitScaleBase.IsRunning();
    // Must follow the reading of `resized`, which asks whether the scale routines are still
    // running.
    StopSkillRoutines();
    ReturnBuffMark(effectUnitBuffPoison);
    ReturnBuffMark(effectUnitBuffSlow);
    ReturnBuffMark(effectUnitBuffHast);
    isSkillActPoison = false;
    isSkillActStun = false;
    isSkillActKnockBack = false;
    if (resized && tr) tr->SetLocalScale(scaleBase);
    isSkillActPowerUp = false;
    isSkillActSlow = false;
    saveSlowPersent = 0.0f;
    isSkillActHast = false;
    saveHastPersent = 0.0f;
    if (animator) animator->SetSpeed(1.0f);
    // With both speed effects cleared, the plain walking speed is the right one and needs no
    // calculation.
    walkSpeedNow = walkSpeed;
}

// Gate of all the SkillAct methods: towers, parked units and dying units take no timed effect.
bool Unit::TakesSkillAct() const {
    return !isUseAble && !IsDying() && unitType != eUnitType::TOWER;
}

// The damage is held back until the unit lands. A second push on the way replaces both goal and
// damage. An ally at x = 5 pushed by 2 lands at 3, an enemy at 7.
void Unit::SkillActKnockBack(float distance, std::int32_t damage) {
    if (!TakesSkillAct()) return;
    const float x = tr->Position().x;
    knockBackTargetPosX_ = unitTeam == eUnitTeam::ALLIANCE ? x - distance : x + distance;
    knockBackDamage_ = damage;
    isSkillActKnockBack = true;
    ChangeState(eUnitState::KNOCKBACK);
    ien_KnockBack.Start();
    StepKnockBack();
}

void Unit::StepKnockBack() {
    if (isUseAble || IsDying()) {
        ien_KnockBack.Stop();
        return;
    }
    engine::Vec3 position = tr->Position();
    position.x += knockBackSpeed * DeltaTime();
    tr->SetPosition(position);
    // Compared by side and not for equality, since a step can carry the unit past the goal.
    const bool arrived = unitTeam == eUnitTeam::ALLIANCE ? position.x <= knockBackTargetPosX_
                                                         : position.x >= knockBackTargetPosX_;
    if (!arrived) return;
    ien_KnockBack.Stop();
    isSkillActKnockBack = false;
    // While a stun lasts the unit stays as it is, and StepSkillStun returns it to IDLE later.
    // Whichever of the two ends last does so.
    if (!isSkillActStun) ChangeState(eUnitState::IDLE);
    // Last, because the damage may kill the unit, and a change to IDLE after that would undo DIE.
    if (knockBackDamage_ > 0) Damage(knockBackDamage_);
}

// A new hit during a flash restarts its time.
void Unit::StartDamageEffect() {
    isColorUnitHit = true;
    ChangeRendererColor(StaticUtils::colorUnitHit);
    deltaTimeDamageEffect_ = 0.0f;
    ien_DamageEffect.Start();
    StepDamageEffect();
}

void Unit::StepDamageEffect() {
    deltaTimeDamageEffect_ += DeltaTime();
    if (deltaTimeDamageEffect_ < kDamageEffectSeconds) return;
    ien_DamageEffect.Stop();
    isColorUnitHit = false;
    ChangeRendererColorReset();
}

// Starts the swing but deals no damage; StrikeForward casts again for the blow itself.
bool Unit::CheckForwardTarget() {
    isRayAttackCheck = CastForward(atkRange);
    if (!isRayAttackCheck) return false;
    ChangeState(eUnitState::ATTACK);
    return true;
}

// A negative length casts towards lower x. Without a trAtkCheckPos node the line starts at the
// unit's own position.
engine::RaycastHit2D Unit::CastForward(float length) const {
    const engine::Vec3 from = trAtkCheckPos ? trAtkCheckPos->Position() : Position();
    return engine::Physics2D::LineCast({from.x, from.y}, {from.x + length, from.y}, targetLayerMask);
}

// Hits at most one target. Either `unitHit` or `baseHit` is set, or neither on a miss; the damage
// is returned even then.
std::int32_t Unit::StrikeForward(float length, Unit*& unitHit, Base*& baseHit) {
    unitHit = nullptr;
    baseHit = nullptr;
    const engine::RaycastHit2D hit = CastForward(length);
    const std::int32_t damage = GetAtk();
    if (engine::Node* node = hit.GetNode()) {
        if (node->CompareTag(BattleManager::tagNameEnemy) || node->CompareTag(BattleManager::tagNameAlliance))
            unitHit = node->GetComponent<Unit>();
        else
            baseHit = node->GetComponent<Base>();
    }
    if (unitHit)
        unitHit->Damage(damage);
    else if (baseHit)
        baseHit->Damage(damage);
    BattleManager* manager = BattleManager::Instance();
    // The skill follows the damage, so a unit killed by the blow is already dying and its SkillAct
    // methods turn the effect away. IsUnitSkillApplyCheck is asked even on a miss, as it stands
    // before `unitHit`.
    if (manager && manager->IsUnitSkillApplyCheck(*this) && unitHit)
        manager->UnitSkillApply(*unitHit, unitSkill, skDuration, skTemp);
    return damage;
}

// STUN and KNOCKBACK have no case here: the unit neither walks nor attacks until the routine of
// that effect puts it back to IDLE.
void Unit::StepInBattle() {
    switch (unitState) {
        case eUnitState::IDLE:
            if (!CheckAttackAble()) ChangeState(eUnitState::WALK);
            break;
        case eUnitState::WALK:
            if (!CheckAttackAble()) Moving();
            break;
        case eUnitState::ATTACK:
            // One attack per play of the clip: the swing always ends before the next check.
            if (!animator || animator->NormalizedTime() >= 1.0f)
                if (!CheckAttackAble()) ChangeState(eUnitState::IDLE);
            break;
        case eUnitState::DIE:
            if (!animator || animator->NormalizedTime() >= 1.0f) {
                // The bonus goes off while the unit still stands where it fell; ResetUnit would
                // move it away and so comes last.
                ExplodeBonusAbility();
                if (BattleManager* manager = BattleManager::Instance()) manager->RemoveSpawnUnitList(*this);
                ResetUnit();
            }
            break;
        default:
            break;
    }
}

// The order is fixed, with the battle step ahead of the effects. Each routine is asked just before
// its own step, so what an earlier step stopped or started is taken into account.
void Unit::StepRoutines() {
    // A step may start or stop any of them; the frame stays the same throughout.
    const std::uint64_t frame = BattleRoutine::CurrentFrame();
    if (ien_InBattle.DueIn(frame)) StepInBattle();
    if (ien_DamageEffect.DueIn(frame)) StepDamageEffect();
    if (ien_SkillPoison.DueIn(frame)) StepSkillPoison();
    if (ien_SkillStun.DueIn(frame)) StepSkillStun();
    if (ien_KnockBack.DueIn(frame)) StepKnockBack();
    if (ien_SkillPowerUp.DueIn(frame)) StepSkillPowerUp();
    if (ien_UnitScalePowerUp.DueIn(frame)) StepUnitScale(ien_UnitScalePowerUp, scalePowerUp);
    if (ien_UnitScaleBase.DueIn(frame)) StepUnitScale(ien_UnitScaleBase, scaleBase);
    if (ien_SkillSlow.DueIn(frame)) StepSkillSlow();
    if (ien_SkillHast.DueIn(frame)) StepSkillHast();
}

// ---------------------------------------------------------------------------------------------------
// Timed effects

void Unit::RestoreTint() {
    // During a hit flash nothing is done, as the flash restores the tint when it ends.
    if (!isColorUnitHit) ChangeRendererColorReset();
}

// A new poison replaces the running one, both time and damage, and does not add to it. Unlike the
// other effects it takes no step at once: the first tick comes after a full second.
void Unit::SkillActPoison(float duration, std::int32_t damage) {
    if (!TakesSkillAct()) return;
    ien_SkillPoison.Stop();
    deltaTimePoison = 0.0f;
    poisonDuration_ = duration;
    poisonDamage_ = damage;
    AttachBuffMark(eEffect::Poison, effectUnitBuffPoison);
    isSkillActPoison = true;
    ChangeRendererColorUnit();
    poisonWait_.Begin(1.0f);
    ien_SkillPoison.Start();
}

void Unit::StepSkillPoison() {
    if (!poisonWait_.Done()) return;
    deltaTimePoison += 1.0f;
    // The end is tested before the damage, so the last second does none: a duration of 3 hurts at
    // 1 and 2 and ends at 3.
    if (deltaTimePoison >= poisonDuration_ || !IsLive()) {
        ien_SkillPoison.Stop();
        isSkillActPoison = false;
        ReturnBuffMark(effectUnitBuffPoison);
        RestoreTint();
        return;
    }
    poisonWait_.Begin(1.0f);
    // Last: the tick may kill the unit, which clears every effect.
    Damage(poisonDamage_);
}

void Unit::SkillActStun(float duration) {
    if (!TakesSkillAct()) return;
    ien_SkillStun.Stop();
    deltaTimeStun = 0.0f;
    stunDuration_ = duration;
    isSkillActStun = true;
    ChangeState(eUnitState::STUN);
    PlayFollowEffect(eEffect::Stun, duration);
    ien_SkillStun.Start();
    StepSkillStun();
}

// If the unit is no longer live only the routine stops; the flag is left for ClearSkillState.
void Unit::StepSkillStun() {
    if (!IsLive()) {
        ien_SkillStun.Stop();
        return;
    }
    deltaTimeStun += DeltaTime();
    if (deltaTimeStun < stunDuration_) return;
    ien_SkillStun.Stop();
    isSkillActStun = false;
    // A knock-back still under way keeps its state, and StepKnockBack ends it.
    if (!isSkillActKnockBack) ChangeState(eUnitState::IDLE);
}

void Unit::SkillActPowerUp(float duration, float atkUpPersent) {
    if (!TakesSkillAct()) return;
    ien_SkillPowerUp.Stop();
    deltaTimePowerUp = 0.0f;
    powerUpDuration_ = duration;
    // Rounded up and always taken from the plain `atk`, so repeated power-ups do not pile up: 15
    // with 25 % adds 3.75, rounded to 4, and gives 19.
    atkPowerUp = atk + static_cast<std::int32_t>(std::ceil(static_cast<double>(atk) * atkUpPersent / 100.0));
    isSkillActPowerUp = true;
    // Growing and shrinking are never both under way: the newer one wins.
    ien_UnitScaleBase.Stop();
    ien_UnitScalePowerUp.Start();
    StepUnitScale(ien_UnitScalePowerUp, scalePowerUp);
    ien_SkillPowerUp.Start();
    StepSkillPowerUp();
}

void Unit::StepSkillPowerUp() {
    if (!IsLive()) {
        ien_SkillPowerUp.Stop();
        return;
    }
    deltaTimePowerUp += DeltaTime();
    if (deltaTimePowerUp < powerUpDuration_) return;
    ien_SkillPowerUp.Stop();
    isSkillActPowerUp = false;
    ien_UnitScalePowerUp.Stop();
    // The shrinking outlives the flag cleared above, which is why ClearSkillState looks at the
    // scale routines as well.
    ien_UnitScaleBase.Start();
    StepUnitScale(ien_UnitScaleBase, scaleBase);
}

// Covers the share `t` of the remaining gap in each step: from 1 to 1.2 with t = 0.5 it passes
// 1.1, then 1.15. Capping `t` at 1 prevents overshooting.
void Unit::StepUnitScale(BattleRoutine& routine, engine::Vec3 goal) {
    if (!IsLive()) {
        routine.Stop();
        return;
    }
    float t = scaleSpeed * DeltaTime();
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const engine::Vec3 now = tr->LocalScale();
    const engine::Vec3 next = now + (goal - now) * t;
    tr->SetLocalScale(next);
    const engine::Vec3 left = goal - next;
    // The gap shrinks without quite closing, so within 0.00001 the goal is set exactly and the
    // routine can end.
    if (left.x * left.x + left.y * left.y + left.z * left.z < 1e-10f) {
        tr->SetLocalScale(goal);
        routine.Stop();
    }
}

// A new slow replaces the strength and time of the old one, even if it is weaker. Flag and
// percentage are set before the speeds are calculated, because SpeedPersent reads them.
void Unit::SkillActSlow(float duration, float persent) {
    if (!TakesSkillAct()) return;
    ien_SkillSlow.Stop();
    deltaTimeSlow = 0.0f;
    slowDuration_ = duration;
    AttachBuffMark(eEffect::Slow, effectUnitBuffSlow);
    isSkillActSlow = true;
    saveSlowPersent = persent;
    CalculateAniSpeed();
    CalculateWalkSpeed();
    ChangeRendererColorUnit();
    ien_SkillSlow.Start();
    StepSkillSlow();
}

void Unit::StepSkillSlow() {
    if (!IsLive()) {
        ien_SkillSlow.Stop();
        return;
    }
    deltaTimeSlow += DeltaTime();
    if (deltaTimeSlow < slowDuration_) return;
    ien_SkillSlow.Stop();
    // Cleared before the recalculation and RestoreTint, which would otherwise still count the
    // slow. A haste still running keeps its share.
    isSkillActSlow = false;
    saveSlowPersent = 0.0f;
    CalculateAniSpeed();
    CalculateWalkSpeed();
    ReturnBuffMark(effectUnitBuffSlow);
    RestoreTint();
}

// Works like SkillActSlow but has no tint, so the colour is left alone here and at its end.
void Unit::SkillActHast(float duration, float persent) {
    if (!TakesSkillAct()) return;
    ien_SkillHast.Stop();
    deltaTimeHast = 0.0f;
    hastDuration_ = duration;
    AttachBuffMark(eEffect::Haste, effectUnitBuffHast);
    isSkillActHast = true;
    saveHastPersent = persent;
    CalculateAniSpeed();
    CalculateWalkSpeed();
    ien_SkillHast.Start();
    StepSkillHast();
}

void Unit::StepSkillHast() {
    if (!IsLive()) {
        ien_SkillHast.Stop();
        return;
    }
    deltaTimeHast += DeltaTime();
    if (deltaTimeHast < hastDuration_) return;
    ien_SkillHast.Stop();
    isSkillActHast = false;
    saveHastPersent = 0.0f;
    CalculateAniSpeed();
    CalculateWalkSpeed();
    ReturnBuffMark(effectUnitBuffHast);
}

// Haste and slow are added, not multiplied: 30 % haste with 50 % slow gives -20, so clips and
// walking run at 0.8 of their speed. At -100 both stand still.
float Unit::SpeedPersent() const {
    const float p = (isSkillActHast ? saveHastPersent : 0.0f) - (isSkillActSlow ? saveSlowPersent : 0.0f);
    // A slow of more than 100 % would play the unit's clips backwards and walk it away from the fight.
    return p < -100.0f ? -100.0f : p;
}

void Unit::CalculateAniSpeed() {
    const float p = SpeedPersent();
    if (animator) animator->SetSpeed(p == 0.0f ? 1.0f : 1.0f + p / 100.0f);
}

// Scaling keeps the sign and so the direction: an enemy's -2 at -20 % becomes -1.6.
void Unit::CalculateWalkSpeed() {
    walkSpeedNow = walkSpeed + walkSpeed * SpeedPersent() / 100.0f;
}

// Applied once for each BOMB entry, so two of them act twice. Enemies are left out.
void Unit::ExplodeBonusAbility() {
    if (unitTeam != eUnitTeam::ALLIANCE) return;
    BattleManager* manager = BattleManager::Instance();
    if (!manager) return;
    for (eBonusAbility ability : bonusAbility)
        if (ability == eBonusAbility::BOMB) manager->BonusAbilityApply(ability, this, nullptr, GetAtk());
}

// Keeps a mark that is already there, so renewing an effect does not put a second one on the unit.
void Unit::AttachBuffMark(eEffect effect, ParticleControl*& mark) {
    if (mark) return;
    if (BattleManager* manager = BattleManager::Instance()) mark = manager->EffectPlayUnitBuff(effect, *this);
}

// Clearing the caller's pointer allows the next AttachBuffMark to fetch a new mark and keeps this
// one from being reset twice.
void Unit::ReturnBuffMark(ParticleControl*& mark) {
    if (mark) mark->ResetParticle();
    mark = nullptr;
}

// No pointer is kept, so ClearSkillState does not take this effect back as it does the buff marks.
void Unit::PlayFollowEffect(eEffect effect, float playTime) {
    if (BattleManager* manager = BattleManager::Instance())
        manager->EffectPlayFollow(effect, *this, playTime);
}
