#pragma once
#include <array>
#include <string>

#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}

// The tutorial of the first stage, the battle manager's tutorial routine: four timed hints as toasts
// (at 0, 8, 17 and 26 s of play) and a bouncing arrow over the control each hint is about. It never
// pauses the battle nor waits for the player; it counts scaled time, so a pause delays the hints.
class BattleTutorial : public engine::Component, public BattleRoutineDriver {
  public:
    static constexpr int kStepCount = 4;
    // Battle-text entry of the first hint; the others follow it.
    static constexpr int kFirstHintText = 8;
    static constexpr float kHintSeconds = 5.0f;
    static constexpr float kArrowSeconds = 5.0f;
    static constexpr std::array<float, kStepCount> kStepTimes{0.0f, 8.0f, 17.0f, 26.0f};
    static constexpr float kArrowAbove = 95.0f;
    static constexpr float kArrowBounce = 15.0f;

    // The arrow image on the battle canvas.
    engine::Node* trImgTutorialArrow = nullptr;
    engine::Vec3 arrowDownPos{};
    engine::Vec3 arrowUpPos{};
    bool isArrowMoveUp = false;
    BattleRoutine ien_Tutorial;

    float deltaTime = 0.0f;
    float arrowSpeed = 30.0f;
    float deltaTimeArrow = 0.0f;
    int tutorialStep = 0;
    std::array<bool, kStepCount> isInitTutorialStep{};

    // Stops a running tutorial, then starts it from the first hint.
    void StartTutorial();
    // Hides the arrow and stops the routine, if it runs.
    void StopTutorial();
    // Points the arrow at a control: above it, bouncing.
    void ShowTutorialArrow(engine::Node& _tr);
    bool IsArrowShown() const;

  protected:
    void Awake() override;
    void StepRoutines() override;

  private:
    void StepTutorial();
    void BeginStep(int step);
    void MoveArrow(float dt);
    void HideArrow();

    // The hints' texts, read when the tutorial starts so that showing them allocates nothing.
    std::array<std::string, kStepCount> hints_;
};
