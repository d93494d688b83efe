#pragma once
#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

// The parts of the battle screen that only show the battle's state: the energy gauge's fill (the
// gauge itself keeps numbers only), the background of whichever timer the mode uses. It also answers
// the application around the battle: the window losing focus pauses a battle in play, and a new window
// shape lays the battle out again (background and both cameras, in that order, as at the start).
class BattleHud : public engine::Component {
  public:
    engine::Image* gaugeFill = nullptr;
    engine::Image* timerBack = nullptr;
    engine::Image* endlessBack = nullptr;
    // The pause panel's quit icon takes a picture only in some modes; without one it shows this.
    engine::Image* quitIcon = nullptr;
    std::shared_ptr<const engine::Sprite> quitIconFallback;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    int pauseListener_ = 0;
    int resizeListener_ = 0;
};
