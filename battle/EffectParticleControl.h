#pragma once
#include <cstddef>
#include <cstdint>

#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "battle/UnitHandle.h"
#include "data/Enums.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/NodeHandle.h"

namespace engine {
class BoxCollider2D;
class Node;
}  // namespace engine

class EffectParticleSystem;
class EffectPlayList;
class Unit;

// One pooled effect object of the battle: taken from its kind's pool by a play call, played, and
// returned to the pool (parked, stopped, free) when it is done. The kind of controller a template
// carries decides how the effect is placed, how long it lives and, for the whirlwind and the frost,
// what it does to the units it touches; each kind supplies the routine that runs while it plays.
//
// Play calls mark the controller busy, replace playTime only with a play time above 0 (0 keeps the
// template's own), (re)start the routine and enter the battle manager's list of playing effects.
class ParticleControl : public engine::Component, public BattleRoutineDriver {
  public:
    bool isUseAble = true;
    // The effect's pieces; nullptr in a template without one (nothing shows, the rules still run).
    EffectParticleSystem* particle = nullptr;
    float playTime = 0.0f;
    engine::Vec3 fixPos;
    float deltaTime = 0.0f;
    BattleRoutine ien_CheckParticleState;
    engine::Vec3 drawPos;
    engine::NodeHandle trDrawPos;
    UnitHandle scUnitTarget;
    float skillValue1 = 0.0f;
    float skillValue2 = 0.0f;
    float duration = 0.0f;
    engine::Node* tr = nullptr;
    // The kind of effect this object plays, set by the pool that made it (never while it plays).
    eEffect effectKind = eEffect::Hit_B;

    ~ParticleControl() override;

    // Once, right after the object was made from its template: fetches its parts and parks it free.
    void Prepare();

    void ResetParticle();
    void PlayParticleNormal(engine::Vec3 _drawPos, float _playTime);
    // Mirrored horizontally when `_bReverse` (effects of enemies, which face left).
    void PlayParticleNormal(engine::Vec3 _drawPos, float _playTime, bool _bReverse);
    void PlayParticleFollow(Unit& _scUnitTarget, engine::Node& _trDrawPos, float _playTime);
    void PlayParticleFollowObj(engine::Node& _trDrawPos, float _playTime);
    void PlayParticleUnitBuff(Unit& _scUnitTarget, engine::Node& _trDrawPos);
    // Neither marks the controller busy: the battle keeps one whirlwind object and starts it again.
    void PlayparticleWhirlwind(float _skillValue1, float _skillValue2);
    void PlayparticleFrost(float _skillValue1, float _skillValue2, float _duration);
    void StartCheckParticleState();
    void StopCheckParticleState();

  protected:
    void Awake() override;
    void StepRoutines() override;
    // The routine that runs while the effect plays, one step per frame; `first` on the step that runs
    // when it starts.
    virtual void IE_CheckParticleState(bool first) = 0;

    // Busy, the play time replaced when one above 0 is given, entered in the playing list.
    void BeginPlay(float _playTime);
    // At drawPos, or at the followed node while it lives, plus fixPos.
    void PlaceAt(engine::Vec3 position);
    // trDrawPos's node while it lives, else nullptr.
    const engine::Node* FollowedNode();
    void PlayParticle();
    // Adds this step's scaled time; true once the play time is used up.
    bool Elapse();

  private:
    friend class BattleManager;
    friend class EffectPlayList;

    // Marks the controller busy or free, in its pool too.
    void SetUseAble(bool useAble);
    void SetMirrored(bool mirrored);
    // The trigger of the whirlwind and the frost takes part only while the effect plays, so that a
    // parked effect touches nothing.
    void SetTouching(bool touching);

    engine::BoxCollider2D* coll2D_ = nullptr;
    bool ownDriver_ = false;
    // Where PlaceAt last put the effect, kept while `placed_`: only the effect moves itself, under a
    // parent that stays put, so following a unit that stands still reads back nothing.
    engine::Vec3 placedAt_;
    bool placed_ = false;
    // trDrawPos's node as last found alive, with its id and the registry's count of lost nodes then:
    // while neither changed the node still lives, and marks that follow a unit every frame skip the
    // lookup.
    const engine::Node* followed_ = nullptr;
    engine::OwnerId followedId_ = 0;
    std::uint64_t followedAt_ = 0;
    // Its place in its kind's pool, set by the pool that made it; kNotPooled for any other object.
    static constexpr std::size_t kNotPooled = static_cast<std::size_t>(-1);
    std::size_t poolIndex_ = kNotPooled;
    // The list of playing effects it is in, if any, and its links there: in play order, and among the
    // playing effects of its kind.
    EffectPlayList* playList_ = nullptr;
    ParticleControl* playPrev_ = nullptr;
    ParticleControl* playNext_ = nullptr;
    ParticleControl* kindPrev_ = nullptr;
    ParticleControl* kindNext_ = nullptr;
};
