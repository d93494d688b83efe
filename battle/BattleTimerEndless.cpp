#include "battle/BattleTimerEndless.h"

#include <cstdio>

#include "battle/BattleLabel.h"
#include "battle/BattleManager.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Node.h"

void BattleTimerEndless::Awake() {
    StartRoutineDriver(Owner().Id());
}

void BattleTimerEndless::Init(std::int32_t _scorePerMob, std::int32_t _scorePerBoss,
                              std::int32_t _bestScore) {
    scorePerMob = _scorePerMob;
    scorePerBoss = _scorePerBoss;
    bestScore = _bestScore;
    nowScore = 0;
    elapsedTime = 0.0f;
    ShowScore();
    BattleLabel::SetNumber(textBestNum, bestScore);
    ien_EndlessTime.Start();
    StepEndlessTime();
}

void BattleTimerEndless::ScoreUp(bool isBoss) {
    nowScore += isBoss ? scorePerBoss : scorePerMob;
    ShowScore();
}

void BattleTimerEndless::ShowScore() {
    BattleLabel::SetNumber(textScoreNum, nowScore);
}

void BattleTimerEndless::StepRoutines() {
    if (ien_EndlessTime.Due()) StepEndlessTime();
}

void BattleTimerEndless::StepEndlessTime() {
    const BattleManager* manager = BattleManager::Instance();
    if (!manager || manager->battleState != eBattleState::PLAY) return;
    elapsedTime += engine::FrameClock::Instance().DeltaTime();
    if (!textTime) return;
    const auto ms = static_cast<long long>(static_cast<double>(elapsedTime) * 1000.0 + 0.5);
    const long long hours = ms / 3600000 % 24;
    const long long minutes = ms / 60000 % 60;
    const long long secs = ms / 1000 % 60;
    char buffer[24];
    const int length =
        hours > 0 ? std::snprintf(buffer, sizeof(buffer), "%lld : %02lld : %02lld", hours, minutes, secs)
                  : std::snprintf(buffer, sizeof(buffer), "%02lld : %02lld", minutes, secs);
    BattleLabel::SetText(textTime, std::string_view(buffer, static_cast<std::size_t>(length)));
}
