/*
 * Turns an "Animator" template entry into a function that adds a configured Animator to a node.
 * Register hands Read to the TemplateLoader; Read loads the controller and checks the fields once,
 * and the function it returns only applies the captured values.
 */
#include "engine/anim/AnimatorTemplateKind.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerCache.h"
#include "engine/core/ResourceError.h"
#include "engine/scene/Node.h"

namespace engine {

void AnimatorTemplateKind::Register() {
    TemplateLoader::RegisterComponent("Animator", &AnimatorTemplateKind::Read);
}

TemplateLoader::ComponentAdder AnimatorTemplateKind::Read(ComponentReader& fields) {
    fields.Require("controller");
    const std::string path = fields.ReadString("controller", "");
    std::shared_ptr<const AnimatorController> controller;
    // A load error is reported against the "controller" field, so the message is tied to the
    // template entry that named the resource.
    try {
        controller = AnimatorControllerCache::Instance().Get(path);
    } catch (const ResourceError& e) {
        fields.Fail("controller", e.what());
    }
    const float speed = fields.ReadFloat("speed", 1.0f);
    if (speed < 0.0f) fields.Fail("speed", "expected a number of 0 or more");
    const bool unscaled = fields.ReadBool("unscaledTime", false);
    const bool enabled = fields.ReadBool("enabled", true);
    // Captured by value: the shared pointer keeps the controller alive even if the cache is
    // cleared before a node is built.
    return [controller, speed, unscaled, enabled](Node& node) {
        auto& animator = node.AddComponent<Animator>(controller);
        animator.SetSpeed(speed);
        animator.SetUseUnscaledTime(unscaled);
        animator.SetEnabled(enabled);
    };
}

}  // namespace engine
