#pragma once
#include "engine/ui/TemplateLoader.h"

namespace engine {

// The "Animator" component of templates:
//   {"type": "Animator", "controller": "Anim/Units/PEASANT", "speed": 1, "unscaledTime": false,
//    "enabled": true}
// "controller" (required) is an AnimatorController resource; it is loaded and checked with the
// template, so a bad clip stops the template's load and never its instantiation.
class AnimatorTemplateKind {
  public:
    AnimatorTemplateKind() = delete;

    // Adds the kind to the TemplateLoader (again after TemplateLoader::ResetForTests).
    static void Register();
    static TemplateLoader::ComponentAdder Read(ComponentReader& fields);
};

}  // namespace engine
