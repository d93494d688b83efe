#pragma once
#include "engine/scene/Component.h"

namespace engine {

// The ear of the game: while this component is enabled on an active node, AudioSystem::Instance()
// has a listener and its channels are heard.
class AudioListener : public Component {
  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
