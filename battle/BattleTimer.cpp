/*
 * Counts a story battle's time up in deltaBattleTime and shows what is left of battleTime. Init
 * and Continue set the state, write the text, start the routine and take one step themselves;
 * later steps come from StepRoutines. Outside PLAY a step changes nothing, so the clock stands
 * still while the routine keeps running. Reaching the limit stops the routine and puts the battle
 * in LOSE.
 */
#include "battle/BattleTimer.h"

#include <cmath>
#include <cstdio>

#include "battle/BattleLabel.h"
#include "battle/BattleManager.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "shell/ui/StaticUtils.h"

namespace {

constexpr float kAlertSeconds = 60.0f;
constexpr int kAlertCycle = 20;
constexpr int kAlertRedFrames = 9;

}  // namespace

void BattleTimer::Awake() {
    StartRoutineDriver(Owner().Id());
}

void BattleTimer::Init() {
    deltaBattleTime = 0.0f;
    battleTime = MAX_BATTLETIME;
    remainTime = battleTime;
    isTimeOverLose = false;
    aniCntAlerts = 0;
    if (textTime) textTime->SetColor(StaticUtils::colorReset);
    ShowTime(battleTime);
    ien_BattleTimer.Start();
    StepBattleTimer();
}

void BattleTimer::Continue() {
    // The loss by time is over with the continue; the next end of the battle is judged afresh.
    isTimeOverLose = false;
    // After a loss at 300 s the elapsed time drops to 120 and 180 s remain. A battle continued at
    // 90 s is below the cap and keeps its 210 s.
    if (deltaBattleTime > CONTINUE_ELAPSED_CAP) deltaBattleTime = CONTINUE_ELAPSED_CAP;
    remainTime = battleTime - deltaBattleTime;
    if (textTime) textTime->SetColor(StaticUtils::colorReset);
    ShowTime(remainTime);
    ien_BattleTimer.Start();
    StepBattleTimer();
}

void BattleTimer::StepBattleTimer() {
    BattleManager* manager = BattleManager::Instance();
    if (!manager || manager->battleState != eBattleState::PLAY) return;
    deltaBattleTime += engine::FrameClock::Instance().DeltaTime();
    if (deltaBattleTime >= battleTime) {
        remainTime = 0.0f;
        if (textTime) textTime->SetColor(StaticUtils::colorUnitHit);
        ShowTime(0.0f);
        // The flag is set and the routine stopped before the state changes, so code reacting to
        // LOSE already sees the reason, and a restart made from there is not stopped afterwards.
        isTimeOverLose = true;
        ien_BattleTimer.Stop();
        manager->SetBattleState(eBattleState::LOSE);
        return;
    }
    remainTime = battleTime - deltaBattleTime;
    ShowTime(remainTime);
    // Blinking starts at exactly 60 s left. It counts steps, not seconds, so its pace follows the
    // frame rate: one cycle of 21 steps lasts about a third of a second at 60 frames per second.
    if (remainTime > kAlertSeconds || !textTime) return;
    // Ten red frames and eleven white ones per cycle: counts 0 to 8 and the step that wraps 20 to 0.
    bool red;
    if (aniCntAlerts >= kAlertCycle) {
        red = true;
        aniCntAlerts = 0;
    } else {
        red = aniCntAlerts < kAlertRedFrames;
        ++aniCntAlerts;
    }
    textTime->SetColor(red ? StaticUtils::colorUnitHit : StaticUtils::colorReset);
}

void BattleTimer::ShowTime(float seconds) {
    if (!textTime) return;
    // As StaticUtils::TimerStr shows it (whole milliseconds, then whole seconds), without allocating.
    const auto ms = static_cast<long long>(static_cast<double>(seconds) * 1000.0 + 0.5);
    // After the rounding to milliseconds, seconds are cut off: 59.9 shows 00 : 59, while 299.9996
    // becomes 300000 ms and shows 05 : 00.
    const long long minutes = ms / 60000 % 60;
    const long long secs = ms / 1000 % 60;
    char buffer[16];
    const int length = std::snprintf(buffer, sizeof(buffer), "%02lld : %02lld", minutes, secs);
    BattleLabel::SetText(textTime, std::string_view(buffer, static_cast<std::size_t>(length)));
}

void BattleTimer::StepRoutines() {
    if (ien_BattleTimer.Due()) StepBattleTimer();
}
