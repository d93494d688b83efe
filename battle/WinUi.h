#pragma once
#include <array>

#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "battle/BattleWait.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// The win screen: shown when the enemy base's fall has played; a tap after two seconds of game time
// leaves for the result screen in the lobby. The two seconds keep a tap meant for the battle from
// skipping the victory.
class WinUi : public engine::Component, public BattleRoutineDriver {
  public:
    static constexpr float kTouchBlockSeconds = 2.0f;
    static constexpr float kBannerDepth = 99.8f;

    engine::Node* trWin = nullptr;
    engine::Node* trWinPos = nullptr;
    engine::Text* textTouch = nullptr;
    // The title on the banner and the stars the remaining time earns, earned ones shown bright.
    engine::Text* m_tTitle = nullptr;
    std::array<engine::Node*, 3> trStarsEarned{};
    int shownStars = 0;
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
