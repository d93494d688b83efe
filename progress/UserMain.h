#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/DairyBonusTableData.h"
#include "data/Enums.h"
#include "data/OrderedDictionary.h"
#include "data/StageData.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreTransaction.h"
#include "progress/Aes128Storage.h"
#include "progress/GoodsPrice.h"
#include "progress/ProgressUi.h"
#include "progress/SkillData.h"
#include "progress/UnitData.h"

struct PopupData;

// The player's record: currencies, owned units and skills, the party and the battle skills, stage
// progress and stars, best endless scores, base and recharge levels, unlocks and the daily bonus
// position. It is read from the save store at start-up and every change is written back at once.
//
// One player operation is one store transaction: a purchase pays and raises the level together, a stage
// clear stores stars, progress, unlocks and the reward together, so that a crash or a failed write can
// never leave coins paid for nothing or a reward half granted. When the store fails, the operation
// throws engine::StoreError and the record in memory is put back as it was, matching what is stored.
// The writers (update_UserInfoData, updateDicUserUnit, ...) still write at once when called alone and
// join the operation they are called in. Popups, bar refreshes and game-service reports that an
// operation asks for are made once it has been stored.
class UserMain {
  public:
    using Json = nlohmann::ordered_json;

    // The base level runs from 1 to 7, the recharge level from 1 to 4.
    static constexpr std::int32_t MAX_BASE_LEV = 7;
    static constexpr std::int32_t MAX_RECHARGE_LEV = 4;

    static UserMain& Instance();
    // Drops the record; the next Instance() starts empty, without a store (the game restart).
    static void releasePlayerData();

    // ---- Storage ----

    // The record reads and writes `store`, which must outlive it; the cipher keys are the shipped ones
    // (Settings/StorageKeys) unless given.
    void attachStore(engine::KeyValueStore& store);
    void attachStore(engine::KeyValueStore& store, const Aes128Storage::KeyTexts& keys);
    bool hasStore() const { return m_pStore != nullptr; }
    // Both throw SaveDataError when no store is attached.
    engine::KeyValueStore& store() const;
    Aes128Storage& aesStorage() const;

    // The screens' side of the rules; nullptr logs the requests instead.
    void setUi(ProgressUi* ui) { m_pUi = ui; }
    ProgressUi* ui() const { return m_pUi; }

    // ---- Start-up reading, in this order, after the tables are loaded ----

    // Checks the whole stored record first and throws SaveDataError naming the first value that does not
    // decode, before anything is written. Writes the first-start data when nothing of a record is stored
    // (a store holding parts of a record without "UnitList" is damaged, and refused). Then reads the
    // owned units; a unit whose level-20 or level-30 slot was never drawn is drawn now and written.
    void set_UnitData();
    void set_SkillData();
    // The party and the skill selection, the move of plain "UserInfo"/"UserGoods" of earlier versions
    // into enciphered storage, then the rest of the record.
    void update_userData();

    // Writes the first-start data: the peasant, the whirlwind, 200 coins. Refuses (SaveDataError) a store
    // that already holds any part of a record.
    static void writeFirstStartData(engine::KeyValueStore& store, Aes128Storage& aes);

    // ---- Writers ----

    void update_UserInfoData();
    void updateUserGoods(const Json& data, bool update);
    void updateUserGoods(ePointType type, std::int64_t amount);
    void updateDicUserUnit(const UnitData& unit);
    void updateDicUserSkill(const SkillData& skill);
    // Six slots (missing ones NONE, extra ones dropped) and two slots.
    void set_PartyInfo(const std::vector<eUnitName>& names);
    void set_SkillInfo(const std::vector<eSkillName>& names);
    // Objects under "UserInfo" and "UserGoods" are stored enciphered, everything else as plain JSON text.
    void update_Storage(std::string_view key, const Json& value);

    // ---- Readers ----

    Json get_UserInfoData() const;
    Json get_UserGoods() const;
    Json get_StageStarNumAll() const;
    Json get_DicUserUnit() const;
    Json get_DicUserSkill() const;
    const std::vector<eUnitName>& get_PartyInfo() const { return m_Record.m_partyUnitInfoList; }
    const std::vector<eSkillName>& get_SkillInfo() const { return m_Record.m_selectedSkillInfoList; }
    const std::vector<eUnitName>& partyUnitInfoList() const { return m_Record.m_partyUnitInfoList; }
    const std::vector<eSkillName>& selectedSillInfoList() const { return m_Record.m_selectedSkillInfoList; }
    const OrderedDictionary<eUnitName, UnitData>& DicUnitData() const { return m_Record.m_DicUnitData; }
    const OrderedDictionary<eSkillName, SkillData>& DicSkillData() const { return m_Record.m_DicSkillData; }
    const std::vector<eUnitName>& unlockUnitList() const { return m_Record.m_UnlockUnitList; }
    const std::vector<eSkillName>& unlockSkillList() const { return m_Record.m_UnlockSkillList; }

    // ---- Cloud snapshot ----

    // The record as the cloud backup carries it, dated today; also sets GameData.SaveCloudDate.
    Json get_AllGameData() const;
    // Stores a snapshot's members (absent ones are skipped, "SaveCloudDate" is not applied) in one
    // transaction; the start-up reading picks them up after the restart. A snapshot that is not an object
    // or whose members do not have the stored shapes throws SaveDataError and nothing is written.
    void set_AllGameData(const Json& snapshot);

    // ---- Currencies ----

    std::int64_t playerPoint(ePointType type) const;
    // True when the balance covers `price`; otherwise asks for the not-enough-currency popup.
    bool checkPlayerPoint(ePointType type, std::int64_t price);

    // ---- Units and skills ----

    bool haveUnit(eUnitName name) const { return m_Record.m_DicUnitData.Contains(name); }
    bool haveSkill(eSkillName name) const { return m_Record.m_DicSkillData.Contains(name); }
    const UnitData* get_UnitData(eUnitName name) const { return m_Record.m_DicUnitData.Find(name); }
    const SkillData* get_SkillData(eSkillName name) const { return m_Record.m_DicSkillData.Find(name); }
    bool getUnlockUnit(eUnitName name) const;
    bool getUnlockSkill(eSkillName name) const;
    // Adds to the unlocked list and answers whether it was new; "UserInfo" is written by the caller.
    bool setUnlockUnit(eUnitName name);
    bool setUnlockSkill(eSkillName name);

    // The price of the next level (the purchase, for one not owned); none at level 30. A price row the
    // rule reaches and the table lacks is a DataError.
    std::optional<GoodsPrice> get_UnitPrice(eUnitName name) const;
    std::optional<GoodsPrice> get_SkillPrice(eSkillName name) const;
    static std::optional<GoodsPrice> UnitPrice(const UnitTableData& row, std::int32_t level);
    static std::optional<GoodsPrice> SkillPrice(const SkillTableData& row, std::int32_t level);
    // The next base or recharge level's price; none at the top level.
    std::optional<GoodsPrice> get_BasePrice() const;
    std::optional<GoodsPrice> get_RechargePrice() const;

    // One purchase step each: checked, paid and stored together. False, with nothing changed, at the top
    // level, for a unit or skill that is neither owned nor unlocked, or when the currency is short (the
    // check asks for its popup). A unit reaching 10, 20 or 30 gets the slot that opens there drawn.
    bool buyUnitLevel(eUnitName name);
    bool buySkillLevel(eSkillName name);
    bool buyBaseLevel();
    bool buyRechargeLevel();
    // Redraws one bonus slot of an owned unit for DRAW_POINT_NUM jewels. Refused for an empty or a locked
    // slot: the lock is what keeps a slot through redraws.
    bool redrawBonusAbility(eUnitName name, int slot);
    // Flips the lock of a slot that holds an ability; an empty slot cannot be locked.
    bool toggleBonusAbilityLock(eUnitName name, int slot);

    // ---- Party and battle skills ----

    bool checkEmptyPartyList() const;
    bool checkEmptySkillList() const;
    // Into the first empty slot, unless already there or the party is full; then writes the party.
    void addPartyUnit(eUnitName name);
    void addSkillList(eSkillName name);

    // ---- Levels ----

    std::int32_t getBaseLev() const { return m_Record.m_nBaseLev; }
    std::int32_t getRechargeLev() const { return m_Record.m_nRechargeLev; }
    std::int32_t baseLev() const { return m_Record.m_nBaseLev; }
    std::int32_t rechargeLev() const { return m_Record.m_nRechargeLev; }
    // Store the level only below the top level and when the table has that level, then write "UserInfo".
    void updateBaseLev(std::int32_t level);
    void updateRechargeLev(std::int32_t level);

    // ---- Stage progress ----

    std::int32_t get_StageStarNum(eDungeonType difficulty, std::int32_t stageIndex) const;
    // Keeps the higher of the stored and the given stars (queuing the endless-unlock popup on the first
    // clear of the last story stage), then writes "StageStarNum".
    void set_StageStarNum(eDungeonType difficulty, std::int32_t stageIndex, std::int32_t stars);
    // Raises the highest cleared stage (running the unlock check), reports the clear's achievement, and
    // writes "UserInfo".
    void set_StageClear(eDungeonType difficulty, std::int32_t stageIndex);
    std::int32_t getStageIndex(eDungeonType difficulty) const;
    void setStageIndex(eDungeonType difficulty, std::int32_t stageIndex);
    std::int32_t getPreStageIndex(eDungeonType difficulty) const;
    void setPreStageIndex(eDungeonType difficulty, std::int32_t stageIndex);
    std::int32_t get_BestScore(eDungeonType difficulty) const;
    // A score above the best is stored (running the unlock check and the leaderboard report), then
    // "UserInfo" is written.
    void set_BestScore(eDungeonType difficulty, std::int32_t score);
    void setBestScore(eDungeonType difficulty, std::int32_t score);
    StageData get_NowStage(eDungeonType difficulty) const;
    eDungeonType get_NowDungeon() const;
    // NONE while no endless mode is open.
    eDungeonType get_NowEndlessDungeon() const;
    void checkUnlockData(eDungeonType difficulty, std::int32_t stageIndex);

    // ---- Daily bonus and adverts ----

    // Whether the daily bonus may be claimed today; with `renew`, a yes also records the claim.
    bool checkRewardDay(bool renew);
    std::int32_t getDairyBonusIdx() const { return m_Record.m_nDairyBonusIndex; }
    void updateDairyBonusIdx(std::int32_t index);
    struct DairyBonusClaim {
        bool claimed = false;  // false: already claimed today; the row is today's page all the same
        const DairyBonusTableData* row = nullptr;
    };
    // The daily bonus popup's claim: the next calendar position (30 is followed by 1) and its reward.
    DairyBonusClaim claimDairyBonus();
    // The jewels of a watched rewarded advert.
    void update_RewardAdPoint();
    // A jewel-priced row of the coin and jewel shop: pays its jewels and grants its amount plus its bonus
    // (and its bonus unit, when not owned yet) in one operation. False, with nothing changed, for a row
    // paid by advert or when the jewels are short (the check asks for its popup).
    bool buyCashShopItem(const CoinJewelShopTableData& row);

    // ---- Identity ----

    std::string getUserID() const;
    // The last 12 characters in upper case (all of a shorter identifier).
    std::string getSendUserID() const;

    // Runs `body` as one player operation: one store transaction (joining an outer one). On any exception
    // the store rolls back, the record is put back and the effects asked for are dropped; after the
    // outermost commit they run. For callers that change several parts of the record in one step.
    template <class F>
    decltype(auto) runOperation(F&& body);

    UserMain() = default;
    UserMain(const UserMain&) = delete;
    UserMain& operator=(const UserMain&) = delete;

  private:
    friend class TestUserDataManager;

    // Everything the record stores, kept together so that an operation can put it back.
    struct Record {
        std::array<std::int64_t, 3> m_PlayerPoint{0, 0, 0};
        std::array<std::int32_t, 3> m_nStageIndex{0, 0, 0};
        std::array<std::int32_t, 3> m_nBestScore{0, 0, 0};
        std::int32_t m_nBaseLev = 0;
        std::int32_t m_nRechargeLev = 0;
        std::vector<eUnitName> m_UnlockUnitList;
        std::vector<eSkillName> m_UnlockSkillList;
        std::int32_t m_nDairyBonusIndex = 0;
        OrderedDictionary<eUnitName, UnitData> m_DicUnitData;
        OrderedDictionary<eSkillName, SkillData> m_DicSkillData;
        std::vector<eUnitName> m_partyUnitInfoList;
        std::vector<eSkillName> m_selectedSkillInfoList;
        OrderedDictionary<std::int32_t, std::int32_t> m_DicStageStarNumData;
    };

    void afterCommit(std::function<void()> effect);
    void runEffects();

    std::optional<Json> readStored(std::string_view key) const;
    void writeUnitList();
    void writeSkillList();
    void writeParty();
    void writeSkillSelection();
    void writeStageStarNum();
    void readUserInfo(const Json& info);
    UnitData& ownedUnit(eUnitName name);
    void queuePopup(PopUpUI kind, std::shared_ptr<PopupData> data);
    void refreshTopBotText();
    void refreshPlayerInfo();
    static int DifficultySlot(eDungeonType difficulty);

    Record m_Record;
    std::array<std::int32_t, 3> m_nPreStageIndex{0, 0, 0};

    engine::KeyValueStore* m_pStore = nullptr;
    std::unique_ptr<Aes128Storage> m_pAes;
    ProgressUi* m_pUi = nullptr;

    int m_nOperationDepth = 0;
    std::vector<std::function<void()>> m_PendingEffects;
};

template <class F>
decltype(auto) UserMain::runOperation(F&& body) {
    using Result = decltype(body());
    engine::KeyValueStore& target = store();
    const bool outermost = m_nOperationDepth == 0;
    std::optional<Record> before;
    if (outermost) before.emplace(m_Record);
    auto guarded = [&]() -> Result {
        ++m_nOperationDepth;
        try {
            engine::StoreTransaction transaction(target);
            if constexpr (std::is_void_v<Result>) {
                body();
                transaction.Commit();
                --m_nOperationDepth;
            } else {
                Result result = body();
                transaction.Commit();
                --m_nOperationDepth;
                return result;
            }
        } catch (...) {
            --m_nOperationDepth;
            if (outermost) {
                m_Record = std::move(*before);
                m_PendingEffects.clear();
            }
            throw;
        }
    };
    if constexpr (std::is_void_v<Result>) {
        guarded();
        if (outermost) runEffects();
    } else {
        Result result = guarded();
        if (outermost) runEffects();
        return result;
    }
}
