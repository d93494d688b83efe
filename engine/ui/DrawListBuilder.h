#pragma once
#include "engine/render/DrawList.h"
#include "engine/ui/GraphicCollector.h"

namespace engine {

// Makes the frame's draw list from the loaded scenes: the world's sprite renderers by sorting layer,
// order and hierarchy, then every canvas's images and texts in canvas order and hierarchy order.
class DrawListBuilder {
  public:
    // Clears `list` and fills it from the SceneManager's persistent and current scenes.
    void Build(DrawList& list);

  private:
    GraphicCollector graphics_;
};

}  // namespace engine
