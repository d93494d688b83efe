#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Node;
}

// The pause button of the battle screen: pauses a battle in play.
class BtnPause : public engine::Component {
  public:
    engine::Node* tr = nullptr;

    void OnBtnPause(int type);

  protected:
    void Awake() override;
};
