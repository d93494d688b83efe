/*
 * Works out and books the result of a battle. setStageClear and setEndlessScore follow one path:
 * read the table rows, compute the amounts, store them in one runOperation of UserMain, then fill
 * the public fields for the result screen. Since those fields are set last, an exception on the
 * way leaves the previous result in place. setDoubleReward pays the reward that the last of these
 * calls kept, and InitStageData clears part of the fields on entering a stage.
 */
#include "progress/StageManager.h"

#include <cmath>
#include <limits>
#include <memory>

#include "data/DataError.h"
#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/StageTableData.h"
#include "data/TableDataManager.h"
#include "engine/core/Log.h"
#include "progress/JsonKey.h"
#include "progress/UserMain.h"

namespace {

// Instance() creates the object on first use and ResetForTests() destroys it, so a reference taken
// before a reset must not be used after it.
std::unique_ptr<StageManager>& TheInstance() {
    static std::unique_ptr<StageManager> instance;
    return instance;
}

// Float to whole coins, toward zero or up as the rule asks; a value past the int range is a table fault.
std::int32_t ToCoins(float value, const char* table, const char* key) {
    // 2147483648 is 2^31, the first value too large for the int. The largest int, 2147483647, has
    // no exact float, hence the test with >=. Converting a value outside the range, or one that is
    // not finite, would be undefined behaviour. Values in range lose their fraction: 12.9 becomes
    // 12.
    if (!std::isfinite(value) || value >= 2147483648.0f || value < -2147483648.0f)
        throw DataError(DataError::Where{table, {}, {}, key},
                        "the reward " + std::to_string(value) + " is out of range");
    return static_cast<std::int32_t>(value);
}

// Builds the reward object with the point type's number, as text, for the key. With `withJewels`
// the jewel entry is present even at 0; without it the argument is ignored.
StageManager::Json MoneyList(std::int64_t jewels, std::int64_t coins, bool withJewels) {
    StageManager::Json money = StageManager::Json::object();
    if (withJewels) money[std::to_string(EnumToInt(ePointType::JEWEL))] = jewels;
    money[std::to_string(EnumToInt(ePointType::COIN))] = coins;
    StageManager::Json reward = StageManager::Json::object();
    reward[JsonKey::MoneyList] = std::move(money);
    return reward;
}

}  // namespace

StageManager& StageManager::Instance() {
    if (!TheInstance()) TheInstance() = std::make_unique<StageManager>();
    return *TheInstance();
}

void StageManager::ResetForTests() {
    TheInstance().reset();
}

// Both limits are inclusive: 120 seconds give 3 stars, 119.9 give 2, 59.9 give 1. A won stage
// therefore has at least one star.
std::int32_t StageManager::StarsFor(float secondsLeft) {
    if (secondsLeft >= THREE_STAR_SECONDS) return 3;
    if (secondsLeft >= TWO_STAR_SECONDS) return 2;
    return 1;
}

void StageManager::InitStageData(std::int32_t stageIndex) {
    if (stageIndex >= DefineClass::ENDLESS_STAGE_IDX || stageIndex > StageTableData::ENDLESS_ROWS_ABOVE) {
        // setEndlessScore raises bestRenew but does not lower it, so this reset is what ends the
        // mark of an earlier record. The reward fields and saveRewardDic are left alone in both
        // branches.
        bestRenew = false;
        playTime = 0.0f;
        endlessScore = 0;
    } else {
        clearTime = 0.0f;
        stageStarNum = 0;
    }
}

void StageManager::setStageClear(float secondsLeft) {
    const SelectDungeonData& selected = GameData::Instance().SelectedDungeonData;
    const eDungeonType difficulty = selected.dungeonType();
    const std::int32_t stageIndex = selected.stageIndex();
    UserMain& user = UserMain::Instance();

    // Every row is read before anything is stored, so that a table fault leaves the record as it was.
    const TableDataManager& tables = TableDataManager::Instance();
    const DifficultyTableData* difficultyRow = tables.DicDifficultyTable().Find(difficulty);
    if (difficultyRow == nullptr)
        throw DataError(DataError::Where{"JsonData/DifficultyTableData", {}, {}, "StageDifficulty"},
                        "no row for difficulty " + std::string(EnumName(difficulty)));
    const StageTableData* stageRow = tables.get_StageTableData(stageIndex);
    if (stageRow == nullptr)
        throw DataError(DataError::Where{"JsonData/StageTableData", {}, {}, "StageIndex"},
                        "no row for stage " + std::to_string(stageIndex));
    // The loops below index both lists from 0 to 2, which this check makes valid.
    if (stageRow->m_sStarRewardType.size() < 3 || stageRow->m_fStarRewardAmount.size() < 3)
        throw DataError(
            DataError::Where{
                "JsonData/StageTableData", {}, "StageIndex " + std::to_string(stageIndex), "StarRewardType"},
            "a story stage needs three star rewards");

    const std::int32_t stars = StarsFor(secondsLeft);
    // Must be read before set_StageStarNum runs, since the difference to `stars` decides which
    // star rewards are due.
    const std::int32_t origin = user.get_StageStarNum(difficulty, stageIndex);
    std::array<std::string, 3> types;
    std::array<std::int32_t, 3> amounts{};
    // All three amounts are converted, earned or not, because the result screen gets all of them.
    // An amount out of range thus stops the clear even when its star was not won.
    for (std::size_t i = 0; i < 3; ++i) {
        types[i] = stageRow->m_sStarRewardType[i];
        amounts[i] = ToCoins(difficultyRow->m_fStarRewardMulti * stageRow->m_fStarRewardAmount[i],
                             "JsonData/StageTableData", "StarRewardAmount");
    }
    const float base = difficultyRow->m_fStageRewardMulti * stageRow->m_fStageRewardCoin;
    float coins = base;
    float jewels = 0.0f;
    // Star rewards only for the stars this clear adds; the base reward and its bonus on every clear.
    for (std::int32_t i = origin; i < stars; ++i) {
        const auto star = static_cast<std::size_t>(i);
        const float amount = difficultyRow->m_fStarRewardMulti * stageRow->m_fStarRewardAmount[star];
        if (types[star] == "JEWEL")
            jewels += amount;
        else if (types[star] == "COIN")
            coins += amount;
    }
    // The displayed reward and the booster come from the base alone, without star coins. With a
    // base of 25 and 30 star coins, the display gets 25 and 12, while 55 + 12 = 67 are paid. The
    // sum is taken in 64 bits because two valid ints can exceed one.
    const std::int32_t rewardCoins = ToCoins(base, "JsonData/StageTableData", "StageRewardCoin");
    const std::int32_t boosterCoins = ToCoins(base * 0.5f, "JsonData/StageTableData", "StageRewardCoin");
    const Json reward = MoneyList(
        ToCoins(jewels, "JsonData/StageTableData", "StarRewardAmount"),
        std::int64_t{ToCoins(coins, "JsonData/StageTableData", "StageRewardCoin")} + boosterCoins, true);

    // Stars, progress and reward share one operation, so a clear cannot be recorded without its
    // payment.
    user.runOperation([&] {
        user.set_StageStarNum(difficulty, stageIndex, stars);
        user.set_StageClear(difficulty, stageIndex);
        user.updateUserGoods(reward, true);
    });

    clearTime = secondsLeft;
    originStageStarNum = origin;
    stageStarNum = stars;
    rewardPointType = types;
    rewardPointAmounts = amounts;
    rewardCoinCount = rewardCoins;
    coinBoosterCoinCount = boosterCoins;
    saveRewardDic = reward;
    // The literal "2" has to match the key that MoneyList makes from ePointType::COIN.
    engine::Log::Debug("oriStar: " + std::to_string(origin) + ", curStar: " + std::to_string(stars) +
                       ", Coin: " + std::to_string(rewardCoins) + " CoinBooster: " +
                       std::to_string(boosterCoins) + " TotCoin: " + reward[JsonKey::MoneyList]["2"].dump());
}

void StageManager::setEndlessScore(float seconds, std::int32_t score) {
    const eDungeonType difficulty = GameData::Instance().SelectedDungeonData.dungeonType();
    UserMain& user = UserMain::Instance();
    const EndlessDifficultyTableData* row =
        TableDataManager::Instance().DicEndlessDifficultyTable().Find(difficulty);
    if (row == nullptr)
        throw DataError(DataError::Where{"JsonData/EndlessDifficultyTableData", {}, {}, "endlessDifficulty"},
                        "no row for difficulty " + std::string(EnumName(difficulty)));
    // Coins and booster are each rounded up from the unrounded product, so the booster is not half
    // of the rounded coins. At 0.5 coins per score, a score of 5 gives 2.5, so 3 coins, and 1.25,
    // so a booster of 2: 5 in all.
    const float perScore = row->m_fCoinPerScore * static_cast<float>(score);
    const std::int32_t coins =
        ToCoins(std::ceil(perScore), "JsonData/EndlessDifficultyTableData", "coinPerScore");
    const std::int32_t booster =
        ToCoins(std::ceil(perScore * 0.5f), "JsonData/EndlessDifficultyTableData", "coinPerScore");
    const Json reward = MoneyList(0, std::int64_t{coins} + booster, false);
    // An equal score is no new record. The comparison is made before the operation, because
    // set_BestScore changes what it compares with.
    const bool renewed = score > user.get_BestScore(difficulty);

    user.runOperation([&] {
        if (renewed) user.set_BestScore(difficulty, score);
        user.updateUserGoods(reward, true);
    });

    if (renewed) bestRenew = true;
    playTime = seconds;
    endlessScore = score;
    rewardCoinCount = coins;
    coinBoosterCoinCount = booster;
    saveRewardDic = reward;
}

void StageManager::setDoubleReward() {
    // The reward is kept after payment, so each call pays it again; how often is up to the caller.
    UserMain::Instance().updateUserGoods(saveRewardDic, true);
}
