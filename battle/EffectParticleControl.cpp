#include "battle/EffectParticleControl.h"

#include <cmath>

#include "battle/BattleManager.h"
#include "battle/EffectParticleSystem.h"
#include "battle/EffectPlayList.h"
#include "battle/Unit.h"
#include "engine/core/FrameClock.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRegistry.h"

namespace {

const engine::Vec3 kParkingPos{0.0f, -15.0f, 0.0f};

}  // namespace

ParticleControl::~ParticleControl() {
    if (playList_) playList_->Remove(*this);
}

void ParticleControl::Awake() {
    tr = &Owner();
}

void ParticleControl::Prepare() {
    tr = &Owner();
    particle = Owner().GetComponentInChildren<EffectParticleSystem>(true);
    coll2D_ = Owner().GetComponent<engine::BoxCollider2D>();
    ResetParticle();
}

void ParticleControl::ResetParticle() {
    StopCheckParticleState();
    scUnitTarget.Reset();
    trDrawPos.Reset();
    const BattleManager* manager = BattleManager::Instance();
    tr->SetPosition(manager ? manager->resetPos : kParkingPos);
    placed_ = false;
    if (particle) {
        particle->Stop();
        particle->Clear();
    }
    SetTouching(false);
    SetUseAble(true);
    if (BattleManager* owner = BattleManager::Instance()) owner->RemoveNowPlayEffect(*this);
}

void ParticleControl::SetUseAble(bool useAble) {
    isUseAble = useAble;
    if (poolIndex_ == kNotPooled) return;
    if (BattleManager* manager = BattleManager::Instance()) manager->MarkEffectUseAble(*this);
}

void ParticleControl::BeginPlay(float _playTime) {
    SetUseAble(false);
    if (_playTime > 0.0f) playTime = _playTime;
    SetTouching(true);
    // Listed before the routine's first step, which may already return the effect (a follow effect
    // whose unit is gone): a free effect must never stay in the playing list.
    if (BattleManager* manager = BattleManager::Instance()) manager->AddListNowPlayEffect(*this);
    StartCheckParticleState();
}

void ParticleControl::SetMirrored(bool mirrored) {
    engine::Node& node = particle ? particle->Owner() : Owner();
    engine::Vec3 scale = node.LocalScale();
    const float x = mirrored ? -std::fabs(scale.x) : std::fabs(scale.x);
    // Most plays face the way the last play of the object did: a write would mark the pieces'
    // transforms for recomputing.
    if (x == scale.x && std::signbit(x) == std::signbit(scale.x)) return;
    scale.x = x;
    node.SetLocalScale(scale);
}

void ParticleControl::SetTouching(bool touching) {
    if (coll2D_) coll2D_->SetEnabled(touching);
}

void ParticleControl::PlayParticleNormal(engine::Vec3 _drawPos, float _playTime) {
    PlayParticleNormal(_drawPos, _playTime, false);
}

void ParticleControl::PlayParticleNormal(engine::Vec3 _drawPos, float _playTime, bool _bReverse) {
    drawPos = _drawPos;
    SetMirrored(_bReverse);
    BeginPlay(_playTime);
}

void ParticleControl::PlayParticleFollow(Unit& _scUnitTarget, engine::Node& _trDrawPos, float _playTime) {
    scUnitTarget = UnitHandle(&_scUnitTarget);
    trDrawPos = engine::NodeHandle(_trDrawPos);
    BeginPlay(_playTime);
}

void ParticleControl::PlayParticleFollowObj(engine::Node& _trDrawPos, float _playTime) {
    trDrawPos = engine::NodeHandle(_trDrawPos);
    BeginPlay(_playTime);
}

void ParticleControl::PlayParticleUnitBuff(Unit& _scUnitTarget, engine::Node& _trDrawPos) {
    scUnitTarget = UnitHandle(&_scUnitTarget);
    trDrawPos = engine::NodeHandle(_trDrawPos);
    BeginPlay(0.0f);
}

void ParticleControl::PlayparticleWhirlwind(float _skillValue1, float _skillValue2) {
    skillValue1 = _skillValue1;
    skillValue2 = _skillValue2;
    SetTouching(true);
    if (BattleManager* manager = BattleManager::Instance()) manager->AddListNowPlayEffect(*this);
    StartCheckParticleState();
}

void ParticleControl::PlayparticleFrost(float _skillValue1, float _skillValue2, float _duration) {
    skillValue1 = _skillValue1;
    skillValue2 = _skillValue2;
    duration = _duration;
    BeginPlay(0.0f);
}

void ParticleControl::StartCheckParticleState() {
    // A battle steps only the effects that play; an effect without one (a test's own) drives itself.
    if (BattleManager* manager = BattleManager::Instance()) {
        manager->effectRoutines.Start(manager->Owner().Id());
        JoinRoutineGroup(manager->effectRoutines);
    } else if (!ownDriver_) {
        ownDriver_ = true;
        StartRoutineDriver(Owner().Id());
    }
    ien_CheckParticleState.Start();
    // PlaceAt checks the node afresh on each play: a whirlwind moves itself without it.
    placed_ = false;
    IE_CheckParticleState(true);
}

void ParticleControl::StopCheckParticleState() {
    ien_CheckParticleState.Stop();
    LeaveRoutineGroup();
}

void ParticleControl::PlaceAt(engine::Vec3 position) {
    // A mark on a unit that stands still stays where it is: a write would mark its whole tree's
    // transforms for recomputing.
    const engine::Vec3 at = position + fixPos;
    if (placed_ && at == placedAt_) return;
    if (tr->Position() != at) tr->SetPosition(at);
    placedAt_ = at;
    placed_ = true;
}

const engine::Node* ParticleControl::FollowedNode() {
    const std::uint64_t losses = engine::NodeRegistry::Instance().Losses();
    if (!followed_ || followedId_ != trDrawPos.Id() || followedAt_ != losses) {
        followed_ = trDrawPos.Get();
        followedId_ = trDrawPos.Id();
        followedAt_ = losses;
    }
    return followed_;
}

void ParticleControl::PlayParticle() {
    if (particle) particle->Play();
}

bool ParticleControl::Elapse() {
    deltaTime += engine::FrameClock::Instance().DeltaTime();
    return deltaTime >= playTime;
}

void ParticleControl::StepRoutines() {
    if (ien_CheckParticleState.Due()) IE_CheckParticleState(false);
}
