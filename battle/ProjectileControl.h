#pragma once
#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "battle/UnitHandle.h"
#include "data/Enums.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class BoxCollider2D;
class Node;
}  // namespace engine

class Unit;

// One pooled projectile of the battle: free in its type's pool (inactive, parked), in flight from its
// shot until it hits, misses or loses its target, then free again. The two kinds differ in what the
// flight does: ProjectileNormal damages what it touches first, ProjectileHeal flies to one ally and
// heals it. Nothing but the projectile's own flight holds it.
class ProjectileControl : public engine::Component, public BattleRoutineDriver {
  public:
    bool isUseAble = true;
    // World units per second, from the template.
    float speed = 0.0f;
    engine::Node* tr = nullptr;
    engine::BoxCollider2D* coll2D = nullptr;
    // The template's scale, and the same facing left.
    engine::Vec3 scaleRight;
    engine::Vec3 scaleLeft;
    UnitHandle scUnitHealTarget;
    bool isActSkill = false;
    eProjectileType projectileType = eProjectileType::ARROW_SMALL;
    BattleRoutine ien_Shot;

    // Once, right after the object was made from its template: fetches its parts and parks it free.
    void Prepare();
    // Fires from shotPos for `scUnit`; `isActSkill` carries the shooter's skill roll.
    virtual void ShotProjectile(engine::Vec3 shotPos, Unit& scUnit, bool isActSkill) = 0;
    // Back to the pool: flight stopped, target and skill roll forgotten, collider off, parked, free.
    void ResetProjectile();

  protected:
    void StepRoutines() override;
    virtual void StepShot() = 0;
    // A flight that follows a unit keeps its place among the units' routines, which step in the order
    // in which they were started: such a projectile has a driver of its own, started with it. Any other
    // flight depends on no other routine, and the battle's projectile group steps it while it flies.
    virtual bool FollowsUnit() const { return false; }
    // Busy, placed and shown facing the shooter's way.
    void Launch(engine::Vec3 shotPos, bool facesRight);
    // The impact's effect and sound of this projectile's type, on `target` or at `position`.
    void PlayHitEffect(Unit* target, engine::Vec3 position) const;
    float DeltaTime() const;

  private:
    bool prepared_ = false;
    bool ownDriver_ = false;
};
