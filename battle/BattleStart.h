#pragma once
#include <string>

#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "battle/BattleWait.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

class BattleManager;

// The intro banner that opens every battle: the banner's background grows in, a flash shows, both
// images fade out, and then the battle enters PLAY. The banner's timing is the battle's: play begins
// when the fade ends, about 2.5 s of scaled time plus 50 frames after START.
class BattleStart : public engine::Component, public BattleRoutineDriver {
  public:
    engine::Image* imgBg = nullptr;
    engine::Image* imgBattle = nullptr;
    engine::Node* start_Fx = nullptr;
    // The stage and difficulty on the banner, faded with it.
    engine::Text* m_tStage = nullptr;
    // What the banner names: "Stage 2-5 - Hard", or the endless mode and its difficulty.
    static std::string StageCaption(const BattleManager& manager);
    BattleRoutine ien_BattleStart;
    float deltaTimeBattleStart = 0.0f;
    int aniStep = 0;

    void PlayBattleStartAni();
    void StopBattleStartAni() { ien_BattleStart.Stop(); }

  protected:
    void Awake() override;
    void StepRoutines() override;

  private:
    // The flash grows and fades while the banner waits to fade.
    void StepFlash(float dt);
    float flashTime_ = 0.0f;
    void StepBattleStart();
    void SetImageColors(engine::Color color);

    // The background's scale while it grows in, kept here so the timing holds without a picture.
    float bgScale_ = 0.0f;
    float fadeProgress_ = 0.0f;
    engine::Color fadeColor_;
    BattleWait wait_;
};
