#include "battle/UnitMelee.h"

#include "battle/Base.h"
#include "battle/BattleManager.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"

bool UnitMelee::CheckAttackAble() {
    return CheckForwardTarget();
}

void UnitMelee::SetDamageMelee() {
    const engine::RaycastHit2D hit = CastForward(dmgRange);
    engine::Node* node = hit.GetNode();
    if (!node) return;
    if (node->CompareTag(BattleManager::tagNameEnemy) || node->CompareTag(BattleManager::tagNameAlliance)) {
        if (Unit* target = node->GetComponent<Unit>()) target->Damage(GetAtk());
    } else if (Base* base = node->GetComponent<Base>()) {
        base->Damage(GetAtk());
    }
}

void UnitMelee::SetAttackEffect(eEffect effect) {
    BattleManager* manager = BattleManager::Instance();
    if (!manager) return;
    const engine::Vec3 at = tr->LocalPosition();
    if (effect == eEffect::COBRATOWER_Skill)
        manager->EffectPlayNormal(effect, at + engine::Vec3{-1.2f, 0.5f, 0.0f}, 2.0f);
    else if (effect == eEffect::FROSTTOWER_Skill)
        manager->EffectPlayNormal(effect, at + engine::Vec3{0.0f, 0.5f, 0.0f}, 2.0f);
}

void UnitMelee::RegisterAnimationEvents() {
    Unit::RegisterAnimationEvents();
    if (!animator) return;
    animator->OnEvent("SetDamageMelee", [this](const engine::AnimationEvent&) { SetDamageMelee(); });
    animator->OnEvent("SetAttackEffect", [this](const engine::AnimationEvent& event) {
        if (auto effect = EnumFromName<eEffect>(event.stringParameter)) SetAttackEffect(*effect);
    });
}
