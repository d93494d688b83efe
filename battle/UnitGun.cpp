#include "battle/UnitGun.h"

#include "battle/Base.h"
#include "battle/BattleManager.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"

namespace {

constexpr float kMuzzleFlashOffset = 0.5f;

}  // namespace

bool UnitGun::CheckAttackAble() {
    return CheckForwardTarget();
}

void UnitGun::SetDamageGunRange() {
    const engine::RaycastHit2D hit = CastForward(atkRange);
    if (engine::Node* node = hit.GetNode()) {
        if (node->CompareTag(BattleManager::tagNameEnemy) ||
            node->CompareTag(BattleManager::tagNameAlliance)) {
            if (Unit* target = node->GetComponent<Unit>()) target->Damage(GetAtk());
        } else if (Base* base = node->GetComponent<Base>()) {
            base->Damage(GetAtk());
        }
    }
    if (BattleManager* manager = BattleManager::Instance()) {
        engine::Vec3 muzzle = trShotPos ? trShotPos->Position() : Position();
        muzzle.x += unitTeam == eUnitTeam::ALLIANCE ? kMuzzleFlashOffset : -kMuzzleFlashOffset;
        manager->EffectPlayNormal(eEffect::RIFLEMAN_Shot, muzzle, 0.0f);
    }
}

void UnitGun::RegisterAnimationEvents() {
    Unit::RegisterAnimationEvents();
    trShotPos = Owner().FindDeep("trShotPos");
    if (!animator) return;
    animator->OnEvent("SetDamageGunRange", [this](const engine::AnimationEvent&) { SetDamageGunRange(); });
}
