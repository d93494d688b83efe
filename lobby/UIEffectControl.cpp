/*
 * Records each effect's laid-out scale and resizes the effects from it, with the two lists matched
 * by index.
 */
#include "lobby/UIEffectControl.h"

#include "engine/scene/Node.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

void UIEffectControl::AddEffect(engine::Node& effect) {
    EffectTrList.emplace_back(&effect);
    oriScaleList.push_back(effect.LocalScale());
}

void UIEffectControl::ScaleEffects() {
    if (EnumToInt(UIHooks::Instance().MainState()) < EnumToInt(eMainState::MENU)) return;
    const float scale = UIManager::Instance().UIEffectScale();
    if (scale == 1.0f) return;
    // Each pass starts from the recorded scale, so repeated calls don't add up: 2 at a factor of
    // 1.5 gives 3 each time.
    for (std::size_t i = 0; i < EffectTrList.size(); ++i) {
        engine::Node* effect = EffectTrList[i].Get();
        if (!effect) continue;
        engine::Vec3 s = i < oriScaleList.size() ? oriScaleList[i] : engine::Vec3::One();
        if (ScaleX) s.x *= scale;
        if (ScaleY) s.y *= scale;
        if (ScaleZ) s.z *= scale;
        effect->SetLocalScale(s);
    }
}
