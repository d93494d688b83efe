/*
 * Turns a template's collider fields into a function that adds the collider to a node. Reading and
 * range checks happen once, when the template is read.
 */
#include "engine/physics/BoxCollider2DTemplateKind.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Node.h"

namespace engine {

void BoxCollider2DTemplateKind::Register() {
    TemplateLoader::RegisterComponent("BoxCollider2D", &BoxCollider2DTemplateKind::Read);
}

TemplateLoader::ComponentAdder BoxCollider2DTemplateKind::Read(ComponentReader& fields) {
    const Vec2 size = fields.ReadVec2("size", {1.0f, 1.0f});
    if (size.x < 0.0f || size.y < 0.0f) fields.Fail("size", "expected sides of 0 or more");
    const Vec2 offset = fields.ReadVec2("offset", {});
    const bool trigger = fields.ReadBool("isTrigger", false);
    const bool enabled = fields.ReadBool("enabled", true);
    // Captures plain values, not the reader, so the adder does not depend on `fields` when it
    // runs.
    return [size, offset, trigger, enabled](Node& node) {
        auto& collider = node.AddComponent<BoxCollider2D>(size, offset, trigger);
        collider.SetEnabled(enabled);
    };
}

}  // namespace engine
