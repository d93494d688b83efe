#pragma once
#include "engine/ui/TemplateLoader.h"

namespace engine {

// The "BoxCollider2D" component of templates:
//   {"type": "BoxCollider2D", "size": [0.8, 1.6], "offset": [0, 0.8], "isTrigger": true, "enabled": true}
// "size" defaults to [1, 1] (each side 0 or more), "offset" to [0, 0], "isTrigger" to false. The node's
// "layer" chooses the physics layer.
class BoxCollider2DTemplateKind {
  public:
    BoxCollider2DTemplateKind() = delete;

    // Adds the kind to the TemplateLoader (again after TemplateLoader::ResetForTests).
    static void Register();
    static TemplateLoader::ComponentAdder Read(ComponentReader& fields);
};

}  // namespace engine
