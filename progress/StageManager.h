#pragma once
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

// Turns the end of a battle into progress: stars and the stage reward of a story clear, the best score
// and the coins of an endless run, and the double reward of the result screen's advert. The stage is
// the one in GameData.SelectedDungeonData. Each result is stored in one operation of UserMain: stars,
// progress, unlocks and the reward land together or not at all.
class StageManager {
  public:
    using Json = nlohmann::ordered_json;

    // 3 stars with this many seconds left or more, 2 with the second, else 1.
    static constexpr float THREE_STAR_SECONDS = 120.0f;
    static constexpr float TWO_STAR_SECONDS = 60.0f;

    static StageManager& Instance();
    static void ResetForTests();

    // What the result screen shows of the last clear or endless run.
    float clearTime = 0.0f;
    std::int32_t stageStarNum = 0;
    std::int32_t originStageStarNum = 0;
    std::array<std::string, 3> rewardPointType;
    std::array<std::int32_t, 3> rewardPointAmounts{0, 0, 0};
    std::int32_t rewardCoinCount = 0;
    std::int32_t coinBoosterCoinCount = 0;
    float playTime = 0.0f;
    std::int32_t endlessScore = 0;
    bool bestRenew = false;
    // The last reward as a "MoneyList" object, paid once more by the double-reward advert.
    Json saveRewardDic = Json::object();

    // Entering a stage: forgets the last result of its kind (endless mode at ENDLESS_STAGE_IDX or above
    // 4480, story otherwise).
    void InitStageData(std::int32_t stageIndex);
    // A story stage was won with `secondsLeft` on the battle timer. A missing difficulty or stage row is
    // a DataError, raised before anything is stored.
    void setStageClear(float secondsLeft);
    // An endless run ended (quit or lost) after `seconds` with `score`.
    void setEndlessScore(float seconds, std::int32_t score);
    // Pays the last reward again.
    void setDoubleReward();

    static std::int32_t StarsFor(float secondsLeft);
};
