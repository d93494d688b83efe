#pragma once
#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "battle/BattleWait.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

// The intro banner that opens every battle: the banner's background grows in, a flash shows, both
// images fade out, and then the battle enters PLAY. The banner's timing is the battle's: play begins
// when the fade ends, about 2.5 s of scaled time plus 50 frames after START.
class BattleStart : public engine::Component, public BattleRoutineDriver {
  public:
    engine::Image* imgBg = nullptr;
    engine::Image* imgBattle = nullptr;
    engine::Node* start_Fx = nullptr;
    BattleRoutine ien_BattleStart;
    float deltaTimeBattleStart = 0.0f;
    int aniStep = 0;

    void PlayBattleStartAni();
    void StopBattleStartAni() { ien_BattleStart.Stop(); }

  protected:
    void Awake() override;
    void StepRoutines() override;

  private:
    void StepBattleStart();
    void SetImageColors(engine::Color color);

    // The background's scale while it grows in, kept here so the timing holds without a picture.
    float bgScale_ = 0.0f;
    float fadeProgress_ = 0.0f;
    engine::Color fadeColor_;
    BattleWait wait_;
};
