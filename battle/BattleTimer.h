#pragma once
#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

// The five-minute countdown of a story battle. It counts scaled time only while the battle is in PLAY;
// when it runs out the battle is lost even with both bases standing.
class BattleTimer : public engine::Component, public BattleRoutineDriver {
  public:
    static constexpr float MAX_BATTLETIME = 300.0f;
    // A continued battle has at least this much time left.
    static constexpr float CONTINUE_ELAPSED_CAP = 120.0f;

    bool isTimeOverLose = false;
    engine::Text* textTime = nullptr;
    float battleTime = MAX_BATTLETIME;
    float remainTime = MAX_BATTLETIME;
    float deltaBattleTime = 0.0f;
    int aniCntAlerts = 0;
    BattleRoutine ien_BattleTimer;

    void Init();
    // After a continue: the elapsed time is capped, then the countdown goes on.
    void Continue();
    void StopBattleTimer() { ien_BattleTimer.Stop(); }
    float GetBattleTime() const { return remainTime; }

  protected:
    void Awake() override;
    void StepRoutines() override;

  private:
    void StepBattleTimer();
    void ShowTime(float seconds);
};
