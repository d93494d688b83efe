/*
 * Carries a base from set-up through hits to its fall. Init must come first, since it fetches the
 * node parts the rest works on. Damage reports a hit and passes the new hit points to the kind's
 * set_hp; where that uses WriteHp, a write of 0 or less starts the fall and sets the battle's end
 * state at once, while the result screen waits for an event of the fall clip. Hits also load
 * shakeTime, from which Update drives the shake and the blink, with StepRoutines changing the
 * blink's colours.
 */
#include "battle/Base.h"

#include <cmath>
#include <string>

#include "battle/BattleEventSink.h"
#include "battle/BattleManager.h"
#include "battle/HpBarBase.h"
#include "engine/anim/Animator.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/TemplateLoader.h"
#include "shell/ui/StaticUtils.h"

namespace {

constexpr float kBlinkRedSeconds = 0.07f;
constexpr float kBlinkBlackSeconds = 0.03f;
// The blink's dark beat: a deep red tint, so a base under fire never turns into a black cut-out.
constexpr engine::Color kBlinkDark{0.45f, 0.08f, 0.06f, 1.0f};

bool InPlay(const BattleManager* manager) {
    return manager && manager->battleState == eBattleState::PLAY;
}

}  // namespace

void Base::FetchParts() {
    // Once only: a second pass would register the clip events again and could take a shaken
    // position as originPos, the rest position Update returns the picture to.
    if (partsFetched_) return;
    partsFetched_ = true;
    engine::Node& node = Owner();
    tr = &node;
    animator = node.GetComponent<engine::Animator>();
    coll2D = node.GetComponent<engine::BoxCollider2D>();
    if (node.ChildCount() > 0) {
        tr_Base = node.Child(0);
        originPos = tr_Base->LocalPosition();
        baseSpriteRenderer = tr_Base->GetComponentInChildren<engine::SpriteRenderer>(true);
    }
    trHpBarPos = node.FindDeep("trHpBarPos");
    const char* name =
        Team() == eUnitTeam::ALLIANCE ? BattleManager::tagNameBaseAlliance : BattleManager::tagNameBaseEnemy;
    node.SetTag(name);
    node.SetLayer(engine::PhysicsLayers::Instance().NameToLayer(name));
    if (!coll2D) engine::Log::Error("base " + node.Name() + " has no collider: nothing can hit it");
    if (animator) {
        animator->OnEvent("setShake", [this](const engine::AnimationEvent&) { setShake(); });
        animator->OnEvent("FallAniEnd", [this](const engine::AnimationEvent&) { FallAniEnd(); });
        animator->OnEvent("PlayFallSound", [this](const engine::AnimationEvent&) { PlayFallSound(); });
    } else {
        engine::Log::Error("base " + node.Name() + " has no animator: its fall never ends the battle");
    }
    StartRoutineDriver(node.Id());
}

void Base::Init(std::int32_t _hp, engine::Vec3 _pos) {
    FetchParts();
    BattleManager* manager = BattleManager::Instance();
    // The bar is created by the first Init that finds a parent for it, then kept; it stays
    // inactive until the first hit shows it.
    if (!scHpBarBase && manager && manager->trHpBarObjs) {
        engine::Node& bar = engine::TemplateLoader::Instance().Instantiate(BattleManager::resPathHpBarBase,
                                                                           *manager->trHpBarObjs);
        scHpBarBase = bar.GetComponent<HpBarBase>();
        if (scHpBarBase) scHpBarBase->Prepare();
        bar.SetActive(false);
    }
    isShowHpBar = false;
    // Set before the write, because WriteHp clamps to hpMax: with the initial 0 still there, a
    // write of 1000 would store 0.
    hpMax = _hp;
    set_hp(_hp);
    tr->SetPosition(_pos);
    // Half the collider's width in world units; abs keeps it positive for a mirrored base. Size 2
    // at scale -1.5 gives 1.5, so an alliance base at x = -10 is tested at -8.5.
    const float halfWidth = coll2D ? coll2D->Size().x * std::abs(tr->LossyScale().x) * 0.5f : 0.0f;
    wideDamageCheckPos = _pos;
    wideDamageCheckPos.x += Team() == eUnitTeam::ALLIANCE ? halfWidth : -halfWidth;
}

bool Base::WriteHp(std::int32_t value, eBattleState endState) {
    iHp = value > hpMax ? hpMax : value;
    if (value > 0) return false;
    iHp = 0;
    // A fallen base stores 0 again but neither restarts its fall nor sets the end state twice.
    if (baseState == eBaseState::FALL) return false;
    OffCollider();
    ChangeState(eBaseState::FALL);
    if (BattleManager* manager = BattleManager::Instance()) manager->SetBattleState(endState);
    return true;
}

BattleTarget Base::Target() const {
    return BattleTarget::OfBase(Team() == eUnitTeam::ALLIANCE ? BattleTarget::Kind::BaseAlliance
                                                              : BattleTarget::Kind::BaseEnemy);
}

void Base::ReportDamage(std::int32_t amount, std::int32_t after) const {
    if (BattleManager* manager = BattleManager::Instance())
        manager->Events().OnDamage(Target(), amount, after);
}

void Base::Damage(std::int32_t _damage) {
    BattleManager* manager = BattleManager::Instance();
    // Hits count only in PLAY, so once a fall has set the end state, later ones leave no effect,
    // report or write.
    if (!InPlay(manager)) return;
    if (!isShowHpBar) {
        isShowHpBar = true;
        if (scHpBarBase) scHpBarBase->ShowHpBar(*this, Team());
    }
    manager->EffectPlayNormal(Team() == eUnitTeam::ALLIANCE ? eEffect::Base_Hit_L : eEffect::Base_Hit_R,
                              get_EffectPos(*tr), 0.0f);
    shakeTime = 0.1f;
    // The report gets the clamped result and goes out before the write, which may end the battle.
    // With 30 hit points and 50 damage it says 50 and 0, while set_hp receives -20 and does its
    // own clamping.
    std::int32_t after = hp() - _damage;
    if (after < 0) after = 0;
    if (after > hpMax) after = hpMax;
    ReportDamage(_damage, after);
    set_hp(hp() - _damage);
}

// True means the area covers the test point, even if Damage then ignores the hit outside PLAY.
bool Base::wideDamageCheck(float _startPos, float _endPos, std::int32_t _atk) {
    if (!StaticUtils::CheckInArea(_startPos, _endPos, wideDamageCheckPos.x)) return false;
    Damage(_atk);
    return true;
}

engine::Vec3 Base::get_EffectPos(const engine::Node& _trPos) const {
    return _trPos.Position() + effPosControl + engine::Random::Instance().InsideUnitSphere() * effRange;
}

void Base::ChangeState(eBaseState _state) {
    if (animator) {
        animator->ResetToEntry();
        animator->SetInteger("state", EnumToInt(_state));
    }
    baseState = _state;
}

void Base::OffCollider() {
    if (coll2D) coll2D->SetEnabled(false);
}

void Base::HideHpBar() {
    if (scHpBarBase) scHpBarBase->HideHpBar();
}

// Refilling the hit points does not lift FALL in WriteHp, so the state and the collider that the
// fall switched off are restored separately. Clearing isShowHpBar lets the next hit bring the bar
// up afresh.
void Base::SetRetryState() {
    bossCallCount = 0;
    isShowHpBar = false;
    set_hp(hpMax);
    ChangeState(eBaseState::IDLE);
    if (coll2D) coll2D->SetEnabled(true);
}

void Base::SetContinueStateAliance() {
    isShowHpBar = false;
    set_hp(hpMax);
    ChangeState(eBaseState::IDLE);
    if (coll2D) coll2D->SetEnabled(true);
    if (BattleManager* manager = BattleManager::Instance())
        manager->EffectPlayNormal(eEffect::Summons_00, tr->LocalPosition(), 0.0f);
}

// Unlike a retry, this keeps the hit points and the boss count. HideHpBar leaves isShowHpBar set,
// which is how a bar that was showing before is known here.
void Base::SetContinueStateEnemy() {
    ChangeState(eBaseState::IDLE);
    if (coll2D) coll2D->SetEnabled(true);
    if (isShowHpBar && scHpBarBase) scHpBarBase->ShowHpBar();
}

void Base::FallAniEnd() {
    if (BattleManager* manager = BattleManager::Instance()) manager->ShowBattleResultUI();
}

void Base::PlayFallSound() {
    if (BattleManager* manager = BattleManager::Instance()) manager->PlaySoundEffect(eSound::Base_fall);
}

void Base::Update() {
    if (!tr_Base) {
        if (shakeTime <= 0.0f) shakeTime = 0.0f;
        return;
    }
    const engine::FrameClock& clock = engine::FrameClock::Instance();
    if (shakeTime > 0.0f) {
        // At time scale 0 the picture holds its last offset instead of trembling through a pause.
        if (clock.TimeScale() > 0.0f)
            tr_Base->SetLocalPosition(originPos +
                                      engine::Random::Instance().InsideUnitSphere() * shakeAmount);
        shakeTime -= clock.DeltaTime() * decreaseFactor;
        if (!ien_DamageBlink.IsRunning()) StartBlink();
    } else {
        shakeTime = 0.0f;
        // Repeated every frame without a shake, so another position or tint given to the picture
        // does not last.
        tr_Base->SetLocalPosition(originPos);
        if (baseSpriteRenderer) baseSpriteRenderer->SetColor(StaticUtils::colorReset);
        ien_DamageBlink.Stop();
    }
}

// Red for 0.07 s and dark for 0.03 s make a 0.1 s cycle, as long as the shake of one hit at
// decreaseFactor 1; further hits refill shakeTime and the blink runs on.
void Base::StartBlink() {
    ien_DamageBlink.Start();
    blinkPhase_ = 0;
    if (baseSpriteRenderer) baseSpriteRenderer->SetColor(StaticUtils::colorUnitHit);
    blinkWait_.Begin(kBlinkRedSeconds);
}

void Base::StepBlink() {
    if (!blinkWait_.Done()) return;
    blinkPhase_ = 1 - blinkPhase_;
    if (baseSpriteRenderer)
        baseSpriteRenderer->SetColor(blinkPhase_ == 0 ? StaticUtils::colorUnitHit : kBlinkDark);
    blinkWait_.Begin(blinkPhase_ == 0 ? kBlinkRedSeconds : kBlinkBlackSeconds);
}

void Base::StepRoutines() {
    if (ien_DamageBlink.Due()) StepBlink();
}
