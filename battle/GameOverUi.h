#pragma once
#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "battle/BattleWait.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

// The game-over screen of an endless battle: a tap after two seconds of game time records the run and
// leaves for the result screen. Its touch prompt is part of the screen itself.
class GameOverUi : public engine::Component, public BattleRoutineDriver {
  public:
    static constexpr float kTouchBlockSeconds = 2.0f;

    engine::Text* textTouch = nullptr;
    engine::Text* m_tTitle = nullptr;
    bool isTouchBlock = true;
    BattleRoutine ien_TouchBlock;

    void Init();
    void OnBtnScreenClick();

  protected:
    void Awake() override;
    void StepRoutines() override;

  private:
    BattleWait wait_;
};
