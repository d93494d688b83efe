#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/NodeHandle.h"

// Scales a bar's decorative effects with the interface, so they keep their size relative to the
// layout on wide windows.
class UIEffectControl : public engine::Component {
  public:
    std::vector<engine::NodeHandle> EffectTrList;
    // Their scales as laid out, by position.
    std::vector<engine::Vec3> oriScaleList;
    bool ScaleX = true;
    bool ScaleY = true;
    bool ScaleZ = true;

    // Adds an effect at its present scale.
    void AddEffect(engine::Node& effect);
    // Nothing before the lobby (main state before MENU) or when the interface is not scaled; otherwise
    // each effect gets its laid-out scale times the interface's effect scale on the chosen axes.
    void ScaleEffects();

  protected:
    void Start() override { ScaleEffects(); }
};
