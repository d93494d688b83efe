/*
 * Teaches the template loader to build effect controllers and the particle holder. Each registered
 * reader takes its fields from the template and returns a function that adds the component to a
 * node, so reading and building are separate steps.
 */
#include "battle/EffectComponents.h"

#include "battle/EffectParticleFollow.h"
#include "battle/EffectParticleFollowObj.h"
#include "battle/EffectParticleFrost.h"
#include "battle/EffectParticleNormal.h"
#include "battle/EffectParticleSystem.h"
#include "battle/EffectParticleUnitBuff.h"
#include "battle/EffectParticleWhirlwind.h"
#include "engine/scene/Node.h"
#include "engine/ui/ComponentReader.h"
#include "engine/ui/TemplateLoader.h"

namespace {

template <class T>
void RegisterControl(const char* kind, bool endsByItself) {
    engine::TemplateLoader::RegisterComponent(kind, [endsByItself](engine::ComponentReader& fields) {
        // A missing playTime reads as 0, which fails for the kinds that end by themselves; the
        // negated comparison below rejects NaN as well.
        const float playTime = fields.ReadFloat("playTime", 0.0f);
        // A play call with play time 0 lasts the template's own: a kind that ends by its play time
        // without one would vanish on its first frame whenever it is played that way.
        if (endsByItself && !(playTime > 0.0f)) fields.Fail("playTime", "must be above 0 for this kind");
        const engine::Vec3 fixPos = fields.ReadVec3("fixPos", {});
        // The two values are captured by copy, so the returned function does not depend on the
        // reader.
        return [playTime, fixPos](engine::Node& node) {
            T& control = node.AddComponent<T>();
            control.playTime = playTime;
            control.fixPos = fixPos;
        };
    });
}

}  // namespace

void EffectComponents::Register() {
    RegisterControl<ParticleNormal>("ParticleNormal", true);
    RegisterControl<ParticleFollow>("ParticleFollow", true);
    RegisterControl<ParticleFollowObj>("ParticleFollowObj", true);
    // These three pass false, so their templates may leave playTime out.
    RegisterControl<ParticleUnitBuff>("ParticleUnitBuff", false);
    RegisterControl<ParticleWhirlwind>("ParticleWhirlwind", false);
    RegisterControl<ParticleFrost>("ParticleFrost", false);
    engine::TemplateLoader::RegisterComponent("EffectParticle", [](engine::ComponentReader&) {
        return [](engine::Node& node) { node.AddComponent<EffectParticleSystem>(); };
    });
}
