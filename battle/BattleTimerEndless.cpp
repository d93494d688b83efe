/*
 * Runs the count-up clock and the score display of an endless battle. Init stores the score
 * values, writes the texts and captions, shows the node and starts the routine, which adds frame
 * time only during PLAY. ScoreUp works apart from that routine and updates the texts as soon as it
 * is called. Numbers and times are formatted in stack buffers, and an absent text is skipped.
 */
#include "battle/BattleTimerEndless.h"

#include <cstdio>

#include "battle/BattleLabel.h"
#include "battle/BattleManager.h"
#include "data/TextData.h"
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
    // The clock reads 00 : 00 from the start, not only from the first frame of play after the banner.
    ShowElapsedTime();
    ShowScore();
    ShowNumber(textBestNum, bestScore);
    const TextData& texts = TextData::Instance();
    BattleLabel::SetText(m_tElapsedTime, texts.BattleText(12));
    BattleLabel::SetText(m_tScoreText, texts.BattleResultText(17));
    BattleLabel::SetText(m_tBestText, texts.StageText(7));
    // The scene builds this node inactive, so without this call the clock and score would stay
    // hidden.
    Owner().SetActive(true);
    ien_EndlessTime.Start();
    StepEndlessTime();
}

void BattleTimerEndless::ScoreUp(bool isBoss) {
    // The battle's state is not checked here, so a kill counts whenever it is reported, even
    // outside PLAY.
    nowScore += isBoss ? scorePerBoss : scorePerMob;
    ShowScore();
    // The stored best stays as it is until the run is recorded; the shown one climbs with the score.
    if (nowScore > bestScore) ShowNumber(textBestNum, nowScore);
}

void BattleTimerEndless::ShowScore() {
    ShowNumber(textScoreNum, nowScore);
}

void BattleTimerEndless::ShowNumber(engine::Text* text, std::int32_t value) {
    if (!text) return;
    char digits[16];
    // The value is widened before it is negated, because the negative of -2147483648 does not fit
    // in 32 bits.
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    const int count = std::snprintf(digits, sizeof(digits), "%lld", magnitude);
    char buffer[24];
    int length = 0;
    if (value < 0) buffer[length++] = '-';
    for (int i = 0; i < count; ++i) {
        // A comma goes in front of a digit when the digits left to write are a multiple of three,
        // except at the start. For 12345 that happens at i = 2, giving 12,345; 123 gets none. The
        // longest result, -2,147,483,648, has 14 characters and fits the buffer.
        if (i > 0 && (count - i) % 3 == 0) buffer[length++] = ',';
        buffer[length++] = digits[i];
    }
    BattleLabel::SetText(text, std::string_view(buffer, static_cast<std::size_t>(length)));
}

void BattleTimerEndless::StepRoutines() {
    if (ien_EndlessTime.Due()) StepEndlessTime();
}

void BattleTimerEndless::StepEndlessTime() {
    const BattleManager* manager = BattleManager::Instance();
    if (!manager || manager->battleState != eBattleState::PLAY) return;
    elapsedTime += engine::FrameClock::Instance().DeltaTime();
    ShowElapsedTime();
}

void BattleTimerEndless::ShowElapsedTime() {
    if (!textTime) return;
    const auto ms = static_cast<long long>(static_cast<double>(elapsedTime) * 1000.0 + 0.5);
    // Hours appear only from 3600 s on: 65 s shows 01 : 05 and 3725 s shows 1 : 02 : 05. They wrap
    // at 24, so after a full day the short form returns.
    const long long hours = ms / 3600000 % 24;
    const long long minutes = ms / 60000 % 60;
    const long long secs = ms / 1000 % 60;
    char buffer[24];
    const int length =
        hours > 0 ? std::snprintf(buffer, sizeof(buffer), "%lld : %02lld : %02lld", hours, minutes, secs)
                  : std::snprintf(buffer, sizeof(buffer), "%02lld : %02lld", minutes, secs);
    BattleLabel::SetText(textTime, std::string_view(buffer, static_cast<std::size_t>(length)));
}
