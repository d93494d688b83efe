#pragma once
#include "engine/scene/Component.h"

class SimInput;

// Gives a SimInput its input phase: placed on a node of the persistent scene, whose updates run before
// the battle scene's in every frame, it applies the scenario's inputs after the engine's own input and
// before any battle object moves. The SimInput must outlive the component or be cleared first.
class SimInputDriver : public engine::Component {
  public:
    void SetInput(SimInput* input) { input_ = input; }

  protected:
    void Update() override;

  private:
    SimInput* input_ = nullptr;
};
