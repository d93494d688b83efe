#pragma once
#include <cstdint>

#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

// The open clock and the kill score of an endless battle. The clock counts scaled time while the
// battle is in PLAY; an enemy scores when its death clip has ended.
class BattleTimerEndless : public engine::Component, public BattleRoutineDriver {
  public:
    engine::Text* m_tElapsedTime = nullptr;
    engine::Text* textTime = nullptr;
    engine::Text* m_tScoreText = nullptr;
    engine::Text* textScoreNum = nullptr;
    engine::Text* m_tBestText = nullptr;
    engine::Text* textBestNum = nullptr;
    float elapsedTime = 0.0f;
    std::int32_t scorePerMob = 1;
    std::int32_t scorePerBoss = 5;
    std::int32_t nowScore = 0;
    std::int32_t bestScore = 0;
    BattleRoutine ien_EndlessTime;

    void Init(std::int32_t _scorePerMob, std::int32_t _scorePerBoss, std::int32_t _bestScore);
    void ScoreUp(bool isBoss);
    void StopEndlessTimer() { ien_EndlessTime.Stop(); }

  protected:
    void Awake() override;
    void StepRoutines() override;

  private:
    void StepEndlessTime();
    void ShowElapsedTime();
    void ShowScore();
    // The number with thousands separators ("12,345"), written without allocating.
    static void ShowNumber(engine::Text* text, std::int32_t value);
};
