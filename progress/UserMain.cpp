/*
 * Holds the player's record in memory and mirrors it to a key-value store. A store must be
 * attached first; then set_UnitData, set_SkillData and update_userData fill m_Record in that
 * order, because the party and skill selection keep only what is already owned. Changes run inside
 * runOperation: they alter m_Record and rewrite the whole stored value through update_Storage.
 * Interface refreshes, popups and service reports go through afterCommit, which holds them back
 * while an operation is open. Operations nest, so a purchase can combine charging and granting out
 * of smaller updates.
 */
#include "progress/UserMain.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <limits>

#include "data/DataError.h"
#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/JsonDecode.h"
#include "data/PriceTableData.h"
#include "data/TableDataManager.h"
#include "data/ValueForm.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "progress/JsonKey.h"
#include "progress/SaveFormat.h"
#include "services/GameService.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"

namespace {

// The pointer is a function-local static so that releasePlayerData can destroy the record and a
// later Instance() can build a fresh one, which a plain static object would not allow.
std::unique_ptr<UserMain>& TheInstance() {
    static std::unique_ptr<UserMain> instance;
    return instance;
}

// Both selection lists are kept at exactly these lengths, with NONE in the empty slots, so that a
// position in the list is the slot number.
constexpr std::size_t kPartySlots = DefineClass::MAX_PARTYUNIT_NUM;
constexpr std::size_t kSkillSlots = DefineClass::MAX_BTNSKILL_NUM;
constexpr std::int32_t kMaxLevel = DefineClass::MAX_UNIT_LEVELUP_NUM;

template <GameEnum E>
std::string Named(E value) {
    return std::string(EnumName(value));
}

// Enum values are stored by name. NONE entries are written as well, since dropping them would move
// later names into other slots.
template <class E>
UserMain::Json NameArray(const std::vector<E>& names) {
    UserMain::Json array = UserMain::Json::array();
    for (const E name : names) array.push_back(EnumName(name));
    return array;
}

// Balances are not clamped by the rules, but a sum past the 64-bit range has no meaning: it stops at
// the end of the range instead of wrapping round to a debt.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    // A sum can only overflow when both operands have the same sign, so the sign of b alone tells
    // which end was passed: the largest value plus 5 stays at the largest value.
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// The other values of ePointType, such as NONE and MAX, have no balance that may be spent or
// credited.
bool IsCurrency(ePointType type) {
    return type == ePointType::JEWEL || type == ePointType::COIN;
}

// Unsigned numbers are tested first because nlohmann's is_number_integer is also true for them.
// Without the range test, 9223372036854775808 would turn into a negative balance. Fractions,
// strings and other kinds give nullopt.
std::optional<std::int64_t> JsonInt64(const UserMain::Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

// Declared noreturn because the price methods use the row pointer directly after the null test
// that calls this.
[[noreturn]] void MissingPrice(std::int32_t index, const std::string& what) {
    throw DataError(
        DataError::Where{"JsonData/PriceTableData", {}, {}, "Index"},
        "no row with \"Index\" " + std::to_string(index) + ", which the price of " + what + " needs");
}

// An empty result means that the stage has no achievement, which set_StageClear tests before it
// reports. Normal has one at each listed stage, while Hard and Hell have one at MAX_STAGE_IDX
// only.
std::string_view AchievementOf(eDungeonType difficulty, std::int32_t stageIndex) {
    if (difficulty == eDungeonType::NORMAL) {
        switch (stageIndex) {
            case 4172:
                return GameService::ClearNormalWorld1;
            case 4236:
                return GameService::ClearNormalWorld2;
            case 4300:
                return GameService::ClearNormalWorld3;
            case 4364:
                return GameService::ClearNormalWorld4;
            case DefineClass::MAX_STAGE_IDX:
                return GameService::ClearNormalWorld5;
            default:
                return {};
        }
    }
    if (stageIndex != DefineClass::MAX_STAGE_IDX) return {};
    if (difficulty == eDungeonType::HARD) return GameService::ClearHardWorld5;
    if (difficulty == eDungeonType::HELL) return GameService::ClearHellWorld5;
    return {};
}

// The empty default is not reached from setBestScore, which has already turned away every
// difficulty without a slot.
std::string_view LeaderboardOf(eDungeonType difficulty) {
    switch (difficulty) {
        case eDungeonType::NORMAL:
            return GameService::EndlessNormal;
        case eDungeonType::HARD:
            return GameService::EndlessHard;
        case eDungeonType::HELL:
            return GameService::EndlessHell;
        default:
            return {};
    }
}

// A unit of the stored list; a bad bonus slot is reported as a fault of the stored value.
UnitData ReadUnit(const UserMain::Json& element) {
    try {
        return UnitData(element);
    } catch (const DataError& e) {
        throw SaveDataError(JsonKey::UnitList,
                            std::string("stored value \"UnitList\" has the wrong shape: ") + e.what());
    }
}

}  // namespace

// Creates the record on first use, and again on the first use after releasePlayerData. A record
// made here has no store yet, so storage calls throw until attachStore has run.
UserMain& UserMain::Instance() {
    if (!TheInstance()) TheInstance() = std::make_unique<UserMain>();
    return *TheInstance();
}

// Destroys the record with everything in memory. References from an earlier Instance() call and
// pointers to its units or skills dangle afterwards, so fetch them again.
void UserMain::releasePlayerData() {
    TheInstance().reset();
}

// ---- Storage ----

void UserMain::attachStore(engine::KeyValueStore& store) {
    attachStore(store, Aes128Storage::LoadKeys());
}

// The cipher storage is built before either member changes, so an exception from it leaves the
// earlier attachment as it was. The store is only pointed to, not owned, and must outlive this
// record or the next attachStore.
void UserMain::attachStore(engine::KeyValueStore& store, const Aes128Storage::KeyTexts& keys) {
    m_pAes = std::make_unique<Aes128Storage>(store, keys);
    m_pStore = &store;
}

engine::KeyValueStore& UserMain::store() const {
    if (m_pStore == nullptr)
        throw SaveDataError({}, "the player's record is used before a save store was attached");
    return *m_pStore;
}

Aes128Storage& UserMain::aesStorage() const {
    // Called only for its check: attachStore sets m_pAes before m_pStore, so an attached store
    // implies that m_pAes is set too.
    store();
    return *m_pAes;
}

std::optional<UserMain::Json> UserMain::readStored(std::string_view key) const {
    return SaveFormat::Read(store(), aesStorage(), key);
}

// ---- Operations ----

void UserMain::afterCommit(std::function<void()> effect) {
    // Outside any operation there is nothing to wait for, so the effect runs at once and its
    // exceptions reach the caller. Inside one it is queued, and runEffects later runs the queue in
    // the order of the calls.
    if (m_nOperationDepth == 0) {
        effect();
        return;
    }
    m_PendingEffects.push_back(std::move(effect));
}

// The queue is swapped into a local list first. An effect may itself start an operation and queue
// more effects, and that must not change the vector being walked here.
void UserMain::runEffects() {
    std::vector<std::function<void()>> effects;
    effects.swap(m_PendingEffects);
    for (const auto& effect : effects) {
        // The change is stored by now; a popup or a report that fails must not make it look undone.
        try {
            effect();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("UserMain: after a stored change: ") + e.what());
        }
    }
}

// m_pUi is tested when the effect runs, not when it is queued, because the interface may come or
// go in between.
void UserMain::refreshTopBotText() {
    afterCommit([this] {
        if (m_pUi != nullptr) m_pUi->UpdateTopBotText();
    });
}

void UserMain::refreshPlayerInfo() {
    afterCommit([this] {
        if (m_pUi != nullptr) m_pUi->UpdatePlayerInfo();
    });
}

void UserMain::queuePopup(PopUpUI kind, std::shared_ptr<PopupData> data) {
    // The queue holds one waiting popup of each kind: a second notice of a kind already waiting is dropped.
    afterCommit([kind, data = std::move(data)] { PopUpManager::AddPopupSaveQueue(kind, data); });
}

// Maps a difficulty to its index in the three-element arrays for stage index, best score and
// previous stage. Any other difficulty gives -1, which callers must test before the cast to
// std::size_t, where it would become a huge index.
int UserMain::DifficultySlot(eDungeonType difficulty) {
    switch (difficulty) {
        case eDungeonType::NORMAL:
            return 0;
        case eDungeonType::HARD:
            return 1;
        case eDungeonType::HELL:
            return 2;
        default:
            return -1;
    }
}

// ---- Start-up reading ----

void UserMain::writeFirstStartData(engine::KeyValueStore& store, Aes128Storage& aes) {
    // A missing UnitList alone does not prove a new player: if other parts of a record are there,
    // writing the starting values would destroy them, so this refuses instead.
    if (SaveFormat::HasAnyRecordKey(store, aes))
        throw SaveDataError(
            JsonKey::UnitList,
            "the store already holds part of a player's record; no new player is written over it");
    // The four values belong together. With only some of them stored, the next start would find no
    // UnitList, come back here and be refused by the check above.
    engine::StoreTransaction transaction(store);
    aes.SetString(JsonKey::UserInfo,
                  R"({"StageList":[0,0,0],"BaseLev":1,"RechargeLev":1,"BestScore":[0,0,0],)"
                  R"("UnlockUnitList":["PEASANT"],"UnlockSkillList":["WHIRLWIND"],"DairyBonusIndex":0})");
    // The members of MoneyList are ePointType numbers written as text, the form updateUserGoods
    // reads and get_UserGoods writes.
    aes.SetString(JsonKey::UserGoods, R"({"MoneyList":{"1":0,"2":200}})");
    // The single-value forms of the slots: the first rewrite of the list writes the arrays.
    store.SetString(JsonKey::UnitList,
                    R"([{"UnitName":"PEASANT","UnitLv":1,"BonusAbility":"NONE","BonusAbilityLock":0}])");
    store.SetString(JsonKey::SkillList, R"([{"SkillName":"WHIRLWIND","SkillLv":1}])");
    transaction.Commit();
}

// The first reading step. It checks the whole store, creates a new player when no UnitList exists,
// and fills the owned units. Stored units with an unknown name are skipped, and they vanish from
// the store at the next rewrite of the list.
void UserMain::set_UnitData() {
    // The check comes before the operation, so a damaged store is reported with nothing read or
    // written. Of several problems only the first is thrown.
    const std::vector<SaveDataError> problems = SaveFormat::FindProblems(store(), aesStorage());
    if (!problems.empty()) throw problems.front();
    runOperation([&] {
        // Starting from an empty dictionary lets this run again on a filled record, for example
        // after a backup has been restored to the store.
        m_Record.m_DicUnitData = {};
        if (!store().HasKey(JsonKey::UnitList)) writeFirstStartData(store(), aesStorage());
        bool repaired = false;
        if (const std::optional<Json> list = readStored(JsonKey::UnitList)) {
            for (const Json& element : *list) {
                UnitData unit = ReadUnit(element);
                if (unit.unitName() == eUnitName::NONE) {
                    engine::Log::Debug("set_UnitData: a stored unit without a known name is skipped");
                    continue;
                }
                // The UnitData constructor may fill a slot that the stored element leaves empty.
                // Comparing its slots with those decoded straight from the element shows whether
                // that happened; one such unit is enough to have the list written back.
                repaired = repaired ||
                           unit.bonusAbility() != JsonDecode::toEnumBAArr(JsonKey::BonusAbility, element);
                m_Record.m_DicUnitData.Add(unit.unitName(), std::move(unit));
            }
        }
        // A slot drawn while reading is the player's from now on, not a new one at every start.
        if (repaired) writeUnitList();
        refreshTopBotText();
    });
}

// Fills the owned skills and writes nothing. On a first start the stored list exists only after
// set_UnitData has written it, so this has to come second. Without a stored list the player owns
// no skills.
void UserMain::set_SkillData() {
    m_Record.m_DicSkillData = {};
    if (const std::optional<Json> list = readStored(JsonKey::SkillList)) {
        for (const Json& element : *list) {
            SkillData skill(element);
            if (skill.skillName() == eSkillName::NONE) {
                engine::Log::Debug("set_SkillData: a stored skill without a known name is skipped");
                continue;
            }
            m_Record.m_DicSkillData.Add(skill.skillName(), std::move(skill));
        }
    }
}

// Takes the members of UserInfo into the record. A member that is missing leaves the record's
// present value, so an object with fewer members still loads.
void UserMain::readUserInfo(const Json& info) {
    // Copies only as many elements as both sides have: a stored [5,7] sets the first two
    // difficulties and leaves the third alone. An element that does not read as a number becomes
    // 0.
    const auto fill = [&info](const char* member, std::array<std::int32_t, 3>& values) {
        const auto found = info.find(member);
        if (found == info.end()) return;
        for (std::size_t i = 0; i < values.size() && i < found->size(); ++i)
            values[i] = ValueForm::ToInt((*found)[i]).value_or(0);
    };
    fill(JsonKey::StageList, m_Record.m_nStageIndex);
    fill(JsonKey::BestScore, m_Record.m_nBestScore);
    if (info.contains(JsonKey::BaseLev)) m_Record.m_nBaseLev = JsonDecode::toInt(JsonKey::BaseLev, info);
    if (info.contains(JsonKey::RechargeLev))
        m_Record.m_nRechargeLev = JsonDecode::toInt(JsonKey::RechargeLev, info);
    if (info.contains(JsonKey::DairyBonusIndex))
        m_Record.m_nDairyBonusIndex = JsonDecode::toInt(JsonKey::DairyBonusIndex, info);
    // The unlock list is replaced as a whole, not merged. setUnlockUnit ignores a name already
    // present, so a repeated entry is kept once. Unknown names are logged and are gone after the
    // next write of UserInfo.
    if (const auto found = info.find(JsonKey::UnlockUnitList); found != info.end()) {
        m_Record.m_UnlockUnitList.clear();
        for (const Json& name : *found) {
            if (const auto unit = EnumFromName<eUnitName>(name.get<std::string>()))
                setUnlockUnit(*unit);
            else
                engine::Log::Debug("update_userData: unknown unlocked unit " + ValueForm::Describe(name));
        }
    }
    if (const auto found = info.find(JsonKey::UnlockSkillList); found != info.end()) {
        m_Record.m_UnlockSkillList.clear();
        for (const Json& name : *found) {
            if (const auto skill = EnumFromName<eSkillName>(name.get<std::string>()))
                setUnlockSkill(*skill);
            else
                engine::Log::Debug("update_userData: unknown unlocked skill " + ValueForm::Describe(name));
        }
    }
}

// The last reading step, filling the rest of the record. The owned units and skills must be loaded
// already: with none in memory, the stored party would be read as empty, and a missing one would
// be stored with every slot NONE.
void UserMain::update_userData() {
    runOperation([&] {
        if (const std::optional<Json> party = readStored(JsonKey::PartyUnitList)) {
            // Each slot starts as NONE and is filled only by a known, owned unit. A name that
            // fails keeps its slot empty instead of shifting the later ones, and entries past the
            // last slot are ignored.
            m_Record.m_partyUnitInfoList.assign(kPartySlots, eUnitName::NONE);
            for (std::size_t i = 0; i < party->size() && i < kPartySlots; ++i) {
                const auto name = EnumFromName<eUnitName>((*party)[i].get<std::string>());
                if (name && haveUnit(*name)) m_Record.m_partyUnitInfoList[i] = *name;
            }
        } else {
            // Without a stored party the PEASANT takes the first slot if it is owned, and
            // set_PartyInfo stores that choice immediately.
            std::vector<eUnitName> names(kPartySlots, eUnitName::NONE);
            if (haveUnit(eUnitName::PEASANT)) names[0] = eUnitName::PEASANT;
            set_PartyInfo(names);
        }
        // The battle skills follow the rules of the party above, with WHIRLWIND as the default in
        // the first slot.
        if (const std::optional<Json> skills = readStored(JsonKey::SelectedSkillList)) {
            m_Record.m_selectedSkillInfoList.assign(kSkillSlots, eSkillName::NONE);
            for (std::size_t i = 0; i < skills->size() && i < kSkillSlots; ++i) {
                const auto name = EnumFromName<eSkillName>((*skills)[i].get<std::string>());
                if (name && haveSkill(*name)) m_Record.m_selectedSkillInfoList[i] = *name;
            }
        } else {
            std::vector<eSkillName> names(kSkillSlots, eSkillName::NONE);
            if (haveSkill(eSkillName::WHIRLWIND)) names[0] = eSkillName::WHIRLWIND;
            set_SkillInfo(names);
        }

        // m_pAes can be used directly here because readStored above has already gone through
        // store(), which throws when nothing is attached.
        m_pAes->CheckAesSaveData();

        if (const std::optional<Json> info = readStored(JsonKey::UserInfo)) readUserInfo(*info);
        // Passing false sets the balances instead of adding to them, so reading twice does not
        // double the money, and nothing is written back.
        if (const std::optional<Json> goods = readStored(JsonKey::UserGoods)) updateUserGoods(*goods, false);
        // Only units not yet in memory are added. Those that set_UnitData loaded keep their
        // present state, including slots drawn while reading.
        if (const std::optional<Json> list = readStored(JsonKey::UnitList)) {
            for (const Json& element : *list) {
                const eUnitName name = JsonDecode::toEnumUnit(JsonKey::UnitName, element);
                if (name == eUnitName::NONE || haveUnit(name)) continue;
                m_Record.m_DicUnitData.Add(name, ReadUnit(element));
            }
        }
        if (const std::optional<Json> list = readStored(JsonKey::SkillList)) {
            for (const Json& element : *list) {
                const eSkillName name = JsonDecode::toEnumSkill(JsonKey::SkillName, element);
                if (name == eSkillName::NONE || haveSkill(name)) continue;
                m_Record.m_DicSkillData.Add(name, SkillData(element));
            }
        }
        // The members are StarKey numbers as text, since JSON object members must be strings. Each
        // one overwrites its own entry, and stars in memory under other keys stay.
        if (const std::optional<Json> stars = readStored(JsonKey::StageStarNum)) {
            for (const auto& [key, value] : stars->items())
                m_Record.m_DicStageStarNumData.GetOrAdd(*ValueForm::IntFromText(key)) =
                    ValueForm::ToInt(value).value_or(0);
        }
    });
}

// ---- Writers ----

void UserMain::update_Storage(std::string_view key, const Json& value) {
    // Replaces the whole value under the key. Only an object under an enciphered key goes through
    // the cipher; an array goes to the store as plain JSON text whatever its key.
    const std::string text = value.dump();
    if (value.is_object() && SaveFormat::IsEnciphered(key)) {
        aesStorage().SetString(key, text);
        return;
    }
    store().SetString(key, text);
}

void UserMain::update_UserInfoData() {
    update_Storage(JsonKey::UserInfo, get_UserInfoData());
}

// A change to one unit rewrites the complete list from memory, so m_DicUnitData has to be up to
// date before this runs.
void UserMain::writeUnitList() {
    update_Storage(JsonKey::UnitList, get_DicUserUnit());
}

void UserMain::writeSkillList() {
    update_Storage(JsonKey::SkillList, get_DicUserSkill());
}

void UserMain::writeParty() {
    update_Storage(JsonKey::PartyUnitList, NameArray(m_Record.m_partyUnitInfoList));
}

void UserMain::writeSkillSelection() {
    update_Storage(JsonKey::SelectedSkillList, NameArray(m_Record.m_selectedSkillInfoList));
}

void UserMain::writeStageStarNum() {
    update_Storage(JsonKey::StageStarNum, get_StageStarNumAll());
}

// Applies a MoneyList object in one of two ways. With update set the amounts are added and stored;
// otherwise they replace the balances in memory only. With a balance of 200 and an entry of 50,
// the results are 250 and 50. Data without a MoneyList object is ignored silently.
void UserMain::updateUserGoods(const Json& data, bool update) {
    const auto found = data.is_object() ? data.find(JsonKey::MoneyList) : data.end();
    if (found == data.end() || !found->is_object()) return;
    runOperation([&] {
        for (const auto& [member, value] : found->items()) {
            const std::optional<std::int32_t> number = ValueForm::IntFromText(member);
            const std::optional<ePointType> type = number ? EnumFromValue<ePointType>(*number) : std::nullopt;
            const std::optional<std::int64_t> amount = JsonInt64(value);
            // One bad member is skipped with a log line and the others still apply. The member
            // must be the text of a known ePointType number and the amount a whole number within
            // 64 bits.
            if (!type || *type == ePointType::MAX || !amount) {
                engine::Log::Debug("updateUserGoods: skipped \"" + member +
                                   "\": " + ValueForm::Describe(value));
                continue;
            }
            std::int64_t& balance = m_Record.m_PlayerPoint[static_cast<std::size_t>(EnumToInt(*type))];
            balance = update ? SaturatingAdd(balance, *amount) : *amount;
        }
        if (update) update_Storage(JsonKey::UserGoods, get_UserGoods());
        refreshPlayerInfo();
    });
}

// Adds an amount to one balance and stores the goods; a charge is a negative amount. Nothing here
// stops a balance from falling below zero, so spending code calls checkPlayerPoint first. A type
// that is no currency is logged and changes nothing.
void UserMain::updateUserGoods(ePointType type, std::int64_t amount) {
    if (!IsCurrency(type)) {
        engine::Log::Debug("updateUserGoods: " + Named(type) + " is not a currency");
        return;
    }
    runOperation([&] {
        std::int64_t& balance = m_Record.m_PlayerPoint[static_cast<std::size_t>(EnumToInt(type))];
        balance = SaturatingAdd(balance, amount);
        update_Storage(JsonKey::UserGoods, get_UserGoods());
        refreshPlayerInfo();
    });
}

// Callers make sure that the unit is owned, because GetOrAdd would otherwise put an empty entry
// into the dictionary, and the next writeUnitList would store it.
UnitData& UserMain::ownedUnit(eUnitName name) {
    return m_Record.m_DicUnitData.GetOrAdd(name);
}

// Takes over the slots and level of an owned unit, or adds the unit whole, lock flags included, if
// it is new. The argument may be the owned record itself, as in toggleBonusAbilityLock; the two
// updates then only repeat its own values before the list is written.
void UserMain::updateDicUserUnit(const UnitData& unit) {
    if (unit.unitName() == eUnitName::NONE) {
        engine::Log::Debug("updateDicUserUnit: a unit without a name is not kept");
        return;
    }
    runOperation([&] {
        if (haveUnit(unit.unitName())) {
            // The lock flags are the owned record's own: they change only through the lock toggle.
            UnitData& owned = ownedUnit(unit.unitName());
            owned.update_UnitBonus(unit.bonusAbility());
            owned.update_UnitLevel(unit.level());
        } else {
            m_Record.m_DicUnitData.Add(unit.unitName(), unit);
        }
        writeUnitList();
        refreshTopBotText();
    });
}

// For an owned skill only the level is taken over; a new one is added as it stands. Either way the
// complete skill list is written again.
void UserMain::updateDicUserSkill(const SkillData& skill) {
    if (skill.skillName() == eSkillName::NONE) {
        engine::Log::Debug("updateDicUserSkill: a skill without a name is not kept");
        return;
    }
    runOperation([&] {
        if (haveSkill(skill.skillName()))
            m_Record.m_DicSkillData.GetOrAdd(skill.skillName()).update_SkillLevel(skill.skillLv());
        else
            m_Record.m_DicSkillData.Add(skill.skillName(), skill);
        writeSkillList();
    });
}

// Pads a short list with NONE and cuts a long one to the number of slots. Ownership and duplicates
// are not tested here; addPartyUnit does that before calling.
void UserMain::set_PartyInfo(const std::vector<eUnitName>& names) {
    runOperation([&] {
        m_Record.m_partyUnitInfoList = names;
        m_Record.m_partyUnitInfoList.resize(kPartySlots, eUnitName::NONE);
        writeParty();
    });
}

void UserMain::set_SkillInfo(const std::vector<eSkillName>& names) {
    runOperation([&] {
        m_Record.m_selectedSkillInfoList = names;
        m_Record.m_selectedSkillInfoList.resize(kSkillSlots, eSkillName::NONE);
        writeSkillSelection();
    });
}

// ---- Readers ----

UserMain::Json UserMain::get_UserInfoData() const {
    // Each write of UserInfo replaces the stored object, so everything that readUserInfo reads has
    // to be put in here. A member left out would be lost at the next write.
    Json info = Json::object();
    info[JsonKey::StageList] = m_Record.m_nStageIndex;
    info[JsonKey::BaseLev] = m_Record.m_nBaseLev;
    info[JsonKey::RechargeLev] = m_Record.m_nRechargeLev;
    info[JsonKey::BestScore] = m_Record.m_nBestScore;
    info[JsonKey::UnlockUnitList] = NameArray(m_Record.m_UnlockUnitList);
    info[JsonKey::UnlockSkillList] = NameArray(m_Record.m_UnlockSkillList);
    info[JsonKey::DairyBonusIndex] = m_Record.m_nDairyBonusIndex;
    return info;
}

UserMain::Json UserMain::get_UserGoods() const {
    // Only the two spendable currencies are written, each under its ePointType number as text,
    // which is how updateUserGoods finds the balance again.
    Json money = Json::object();
    for (const ePointType type : {ePointType::JEWEL, ePointType::COIN})
        money[std::to_string(EnumToInt(type))] = playerPoint(type);
    Json goods = Json::object();
    goods[JsonKey::MoneyList] = std::move(money);
    return goods;
}

UserMain::Json UserMain::get_StageStarNumAll() const {
    Json stars = Json::object();
    for (const auto& [key, value] : m_Record.m_DicStageStarNumData) stars[std::to_string(key)] = value;
    return stars;
}

UserMain::Json UserMain::get_DicUserUnit() const {
    Json list = Json::array();
    for (const auto& [name, unit] : m_Record.m_DicUnitData) list.push_back(unit.toJson());
    return list;
}

UserMain::Json UserMain::get_DicUserSkill() const {
    Json list = Json::array();
    for (const auto& [name, skill] : m_Record.m_DicSkillData) list.push_back(skill.toJson());
    return list;
}

// ---- Cloud snapshot ----

UserMain::Json UserMain::get_AllGameData() const {
    // The snapshot is built from the record in memory, not from the stored texts, so it needs the
    // reading steps to have run.
    Json all = Json::object();
    all[JsonKey::UserInfo] = get_UserInfoData();
    all[JsonKey::UserGoods] = get_UserGoods();
    all[JsonKey::StageStarNum] = get_StageStarNumAll();
    all[JsonKey::UnitList] = get_DicUserUnit();
    all[JsonKey::SkillList] = get_DicUserSkill();
    all[JsonKey::PartyUnitList] = NameArray(m_Record.m_partyUnitInfoList);
    all[JsonKey::SelectedSkillList] = NameArray(m_Record.m_selectedSkillInfoList);
    const std::string today = engine::Platform::Instance().Now().DateString();
    all[JsonKey::SaveCloudDate] = today;
    // Despite being const, the method also sets the backup date in GameData. That date is part of
    // the snapshot, but set_AllGameData does not read it back.
    GameData::Instance().SaveCloudDate = today;
    return all;
}

// Restores a snapshot in two passes, checking first and writing second. Members missing from the
// snapshot keep their stored values. The five values of kStored go to the store alone, without
// touching m_Record, so the reading steps have to run before another writer puts the old values
// back.
void UserMain::set_AllGameData(const Json& snapshot) {
    if (!snapshot.is_object())
        throw SaveDataError({}, "the backup is not a JSON object (" + ValueForm::Describe(snapshot) +
                                    "); nothing was restored");
    constexpr const char* kStored[] = {JsonKey::UserInfo, JsonKey::UserGoods, JsonKey::StageStarNum,
                                       JsonKey::UnitList, JsonKey::SkillList};
    // Everything is checked before the first write, so that a bad backup changes nothing.
    const auto checked = [&snapshot](const char* key, auto&& check) {
        const auto found = snapshot.find(key);
        if (found == snapshot.end()) return;
        // The error is thrown again with the backup member's name, so that the message points at
        // the backup and not at the player's own save.
        try {
            check(*found);
        } catch (const SaveDataError& e) {
            throw SaveDataError(
                key, std::string("backup member \"") + key + "\": " + e.what() + "; nothing was restored");
        }
    };
    for (const char* key : kStored)
        checked(key, [key](const Json& value) { SaveFormat::CheckShape(key, value); });
    // These stay empty when the snapshot has no such member, which keeps an absent party apart
    // from one whose slots are all NONE.
    std::optional<std::vector<eUnitName>> party;
    std::optional<std::vector<eSkillName>> skills;
    // Fills out with at most one name per slot. An unknown name becomes NONE and keeps its place,
    // while an element that is not text rejects the backup. Elements past the last slot are not
    // looked at.
    const auto names = [](const char* key, const Json& value, std::size_t slots, auto& out) {
        using Name = typename std::decay_t<decltype(out)>::value_type::value_type;
        if (!value.is_array())
            throw SaveDataError(key, "expected an array of names, got " + ValueForm::Describe(value));
        out.emplace();
        for (std::size_t i = 0; i < value.size() && i < slots; ++i) {
            if (!value[i].is_string())
                throw SaveDataError(
                    key, "element " + std::to_string(i) + " is not a name: " + ValueForm::Describe(value[i]));
            out->push_back(EnumFromName<Name>(value[i].get<std::string>()).value_or(Name::NONE));
        }
    };
    checked(JsonKey::PartyUnitList,
            [&](const Json& value) { names(JsonKey::PartyUnitList, value, kPartySlots, party); });
    checked(JsonKey::SelectedSkillList,
            [&](const Json& value) { names(JsonKey::SelectedSkillList, value, kSkillSlots, skills); });

    // Everything has passed its check by now. The party and skill selection use their setters,
    // which also update memory and fix the number of slots.
    runOperation([&] {
        for (const char* key : kStored)
            if (const auto found = snapshot.find(key); found != snapshot.end()) update_Storage(key, *found);
        if (party) set_PartyInfo(*party);
        if (skills) set_SkillInfo(*skills);
    });
}

// ---- Currencies ----

std::int64_t UserMain::playerPoint(ePointType type) const {
    // The enum value is the index into the balances. A type outside the array reads as 0, so
    // asking for the balance of any type cannot run past it.
    const std::int32_t index = EnumToInt(type);
    if (index < 0 || index >= static_cast<std::int32_t>(m_Record.m_PlayerPoint.size())) return 0;
    return m_Record.m_PlayerPoint[static_cast<std::size_t>(index)];
}

// Tests whether a price can be paid without charging it; a balance equal to the price is enough.
// On failure the interface is told which currency is short. A type that is no currency fails even
// at price 0.
bool UserMain::checkPlayerPoint(ePointType type, std::int64_t price) {
    if (IsCurrency(type) && playerPoint(type) >= price) return true;
    engine::Log::Debug("재화부족 팝업");
    afterCommit([this, type] {
        if (m_pUi != nullptr) m_pUi->ShowNotEnoughPoint(type);
    });
    return false;
}

// ---- Units and skills ----

bool UserMain::getUnlockUnit(eUnitName name) const {
    const auto& list = m_Record.m_UnlockUnitList;
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool UserMain::getUnlockSkill(eSkillName name) const {
    const auto& list = m_Record.m_UnlockSkillList;
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Keeps the list free of duplicates and answers true only for a new entry. It changes memory
// alone; the caller has to store UserInfo.
bool UserMain::setUnlockUnit(eUnitName name) {
    if (getUnlockUnit(name)) return false;
    m_Record.m_UnlockUnitList.push_back(name);
    return true;
}

bool UserMain::setUnlockSkill(eSkillName name) {
    if (getUnlockSkill(name)) return false;
    m_Record.m_UnlockSkillList.push_back(name);
    return true;
}

// Prices the step from level to level + 1, so level 0 gives the price of buying the unit. At the
// top level there is no next step and the result is nullopt. A missing price row throws.
std::optional<GoodsPrice> UserMain::UnitPrice(const UnitTableData& row, std::int32_t level) {
    if (level >= kMaxLevel) return std::nullopt;
    const std::int32_t index = PriceTableData::PriceIndex(level + 1, row.m_ePriceTableType);
    const PriceTableData* price = TableDataManager::Instance().get_PriceTableData(index);
    if (price == nullptr)
        MissingPrice(index, Named(row.m_eUnitName) + " at level " + std::to_string(level + 1));
    // The product is taken in single precision and truncated, as the prices have always been shown.
    const float amount = row.m_fLvUpPriceMulti * static_cast<float>(price->m_nBasePrice);
    // Converting a float outside the 64-bit range to an integer is undefined, so values near that
    // limit, infinity and NaN are stopped before the cast. In the normal case a multiplier of 1.5
    // on a base price of 333 gives 499.5, which becomes 499.
    if (!std::isfinite(amount) || std::fabs(amount) >= 9.0e18f)
        throw DataError(
            DataError::Where{
                "JsonData/UnitTableData", {}, "name \"" + Named(row.m_eUnitName) + "\"", "lvUpPriceMulti"},
            "the price " + std::to_string(amount) + " is out of range");
    return GoodsPrice{price->m_ePriceType, static_cast<std::int64_t>(amount)};
}

// Works like UnitPrice, but with a whole-number multiplier widened to 64 bits before multiplying,
// so there is no rounding and the product cannot overflow at 32 bits.
std::optional<GoodsPrice> UserMain::SkillPrice(const SkillTableData& row, std::int32_t level) {
    if (level >= DefineClass::MAX_SKILL_LEVELUP_NUM) return std::nullopt;
    const std::int32_t index = PriceTableData::PriceIndex(level + 1, row.m_ePriceType);
    const PriceTableData* price = TableDataManager::Instance().get_PriceTableData(index);
    if (price == nullptr)
        MissingPrice(index, Named(row.m_eSkillName) + " at level " + std::to_string(level + 1));
    return GoodsPrice{price->m_ePriceType, std::int64_t{row.m_nLvUpPriceMulti} * price->m_nBasePrice};
}

// A unit that is not owned counts as level 0, so the same call answers the purchase price and the
// price of the next level.
std::optional<GoodsPrice> UserMain::get_UnitPrice(eUnitName name) const {
    const UnitData* owned = get_UnitData(name);
    return UnitPrice(TableDataManager::Instance().get_UnitTable(name), owned != nullptr ? owned->level() : 0);
}

std::optional<GoodsPrice> UserMain::get_SkillPrice(eSkillName name) const {
    const SkillData* owned = get_SkillData(name);
    return SkillPrice(TableDataManager::Instance().get_SkillTableData(name),
                      owned != nullptr ? owned->skillLv() : 0);
}

// The price stands in the row of the level to be reached: at base level 1 it comes from row 2.
// Nullopt means the top level, whereas a missing row below the top is a table error and throws.
std::optional<GoodsPrice> UserMain::get_BasePrice() const {
    if (m_Record.m_nBaseLev >= MAX_BASE_LEV) return std::nullopt;
    const std::int32_t next = m_Record.m_nBaseLev + 1;
    const BaseTableData* row = TableDataManager::Instance().get_BaseTableData(next);
    if (row == nullptr)
        throw DataError(DataError::Where{"JsonData/BaseTableData", {}, {}, "BaseIndex"},
                        "no row for base level " + std::to_string(next));
    return GoodsPrice{row->m_ePointType, row->m_nPriceAmount};
}

std::optional<GoodsPrice> UserMain::get_RechargePrice() const {
    if (m_Record.m_nRechargeLev >= MAX_RECHARGE_LEV) return std::nullopt;
    const std::int32_t next = m_Record.m_nRechargeLev + 1;
    const RechargeTableData* row = TableDataManager::Instance().get_RechargeTableData(next);
    if (row == nullptr)
        throw DataError(DataError::Where{"JsonData/RechargeTableData", {}, {}, "RechargeIndex"},
                        "no row for recharge level " + std::to_string(next));
    return GoodsPrice{row->m_eUpgradePriceType, row->m_nUpgradePrice};
}

// Buys a unit or raises it by one level, answering false with nothing changed when that is not
// possible. All tests come before the operation, which then charges, builds the next level, opens
// a bonus slot if one is due and stores the unit.
bool UserMain::buyUnitLevel(eUnitName name) {
    const UnitTableData& row = TableDataManager::Instance().get_UnitTable(name);
    if (name == eUnitName::NONE || row.m_eUnitName != name || row.m_eUnitTeam != eUnitTeam::ALLIANCE) {
        engine::Log::Debug("buyUnitLevel: " + Named(name) + " is not for sale");
        return false;
    }
    const UnitData* owned = get_UnitData(name);
    const std::int32_t level = owned != nullptr ? owned->level() : 0;
    if (level >= kMaxLevel) return false;
    // The unlock list matters only for the first purchase; a unit already owned can be raised even
    // if it is not in that list.
    if (owned == nullptr && !getUnlockUnit(name)) {
        engine::Log::Debug("buyUnitLevel: " + Named(name) + " is still locked");
        return false;
    }
    // The optional can be dereferenced without a test because the level was found to be below
    // kMaxLevel, the only case in which UnitPrice answers nullopt.
    const GoodsPrice price = *UnitPrice(row, level);
    if (!checkPlayerPoint(price.m_ePointType, price.m_nAmount)) return false;
    runOperation([&] {
        updateUserGoods(price.m_ePointType, -price.m_nAmount);
        UnitData next(name, level + 1, owned != nullptr ? owned->bonusAbility() : UnitData::Slots{});
        if (level + 1 == 1) {
            // The effect looks the unit up again when it runs, because next is a local that is
            // gone by then and the interface should get the record as it was stored.
            afterCommit([this, name] {
                const UnitData* bought = get_UnitData(name);
                if (m_pUi != nullptr && bought != nullptr) m_pUi->ShowNewUnit(*bought);
            });
        }
        // Reaching level 10, 20 or 30 opens slot 0, 1 or 2, so going from 19 to 20 draws slot 1. A
        // slot that already holds an ability is left as it is.
        if (const std::optional<int> slot = UnitData::slotOpenedAt(level + 1);
            slot && next.bonusAbility()[static_cast<std::size_t>(*slot)] == eBonusAbility::NONE)
            next.resetBonusAbility(*slot);
        updateDicUserUnit(next);
    });
    return true;
}

// The same course of tests as buyUnitLevel, without bonus slots. The level test comes before
// SkillPrice is dereferenced, since at the top level that result would be empty.
bool UserMain::buySkillLevel(eSkillName name) {
    const SkillTableData& row = TableDataManager::Instance().get_SkillTableData(name);
    if (name == eSkillName::NONE || row.m_eSkillName != name) {
        engine::Log::Debug("buySkillLevel: " + Named(name) + " is not for sale");
        return false;
    }
    const SkillData* owned = get_SkillData(name);
    const std::int32_t level = owned != nullptr ? owned->skillLv() : 0;
    if (level >= DefineClass::MAX_SKILL_LEVELUP_NUM) return false;
    if (owned == nullptr && !getUnlockSkill(name)) {
        engine::Log::Debug("buySkillLevel: " + Named(name) + " is still locked");
        return false;
    }
    const GoodsPrice price = *SkillPrice(row, level);
    if (!checkPlayerPoint(price.m_ePointType, price.m_nAmount)) return false;
    runOperation([&] {
        if (level + 1 == 1) {
            // Queued ahead of the charge, so the new-skill notice runs before the refresh that
            // updateUserGoods queues. For a new unit the order is the other way round.
            afterCommit([this, name] {
                const SkillData* bought = get_SkillData(name);
                if (m_pUi != nullptr && bought != nullptr) m_pUi->ShowNewSkill(*bought);
            });
        }
        updateUserGoods(price.m_ePointType, -price.m_nAmount);
        updateDicUserSkill(SkillData(name, level + 1));
    });
    return true;
}

// At the top level there is no price and the answer is false without a notice; only a lack of
// money tells the interface. get_BasePrice has already found the row of the next level, so
// updateBaseLev accepts it after the charge.
bool UserMain::buyBaseLevel() {
    const std::optional<GoodsPrice> price = get_BasePrice();
    if (!price || !checkPlayerPoint(price->m_ePointType, price->m_nAmount)) return false;
    runOperation([&] {
        updateUserGoods(price->m_ePointType, -price->m_nAmount);
        updateBaseLev(m_Record.m_nBaseLev + 1);
    });
    return true;
}

// Follows buyBaseLevel step by step with the recharge table. The price is read before the
// operation, so raising the level cannot change what is charged.
bool UserMain::buyRechargeLevel() {
    const std::optional<GoodsPrice> price = get_RechargePrice();
    if (!price || !checkPlayerPoint(price->m_ePointType, price->m_nAmount)) return false;
    runOperation([&] {
        updateUserGoods(price->m_ePointType, -price->m_nAmount);
        updateRechargeLev(m_Record.m_nRechargeLev + 1);
    });
    return true;
}

// Replaces the ability in one slot for jewels. The slot must be filled and unlocked; this is where
// the lock takes effect, because resetBonusAbility does not consult it. Refusals come before the
// price test and so show no money notice.
bool UserMain::redrawBonusAbility(eUnitName name, int slot) {
    const UnitData* owned = get_UnitData(name);
    if (owned == nullptr || slot < 0 || slot >= UnitData::BONUS_SLOT_NUM) return false;
    const auto index = static_cast<std::size_t>(slot);
    if (owned->bonusAbility()[index] == eBonusAbility::NONE || owned->bonusAbilityLock()[index]) {
        engine::Log::Debug("redrawBonusAbility: slot " + std::to_string(slot) + " of " + Named(name) +
                           " is empty or locked");
        return false;
    }
    if (!checkPlayerPoint(ePointType::JEWEL, DefineClass::DRAW_POINT_NUM)) return false;
    runOperation([&] {
        // The draw works on a copy, and updateDicUserUnit carries the result into the owned record
        // and stores it.
        UnitData drawn = *owned;
        drawn.resetBonusAbility(slot);
        updateDicUserUnit(drawn);
        updateUserGoods(ePointType::JEWEL, -DefineClass::DRAW_POINT_NUM);
    });
    return true;
}

// An empty slot cannot be locked. The flag is flipped directly on the owned record because
// updateDicUserUnit does not copy lock flags for an owned unit; the call is still needed to write
// the list.
bool UserMain::toggleBonusAbilityLock(eUnitName name, int slot) {
    const UnitData* owned = get_UnitData(name);
    if (owned == nullptr || slot < 0 || slot >= UnitData::BONUS_SLOT_NUM) return false;
    const auto index = static_cast<std::size_t>(slot);
    if (owned->bonusAbility()[index] == eBonusAbility::NONE) return false;
    runOperation([&] {
        UnitData& unit = ownedUnit(name);
        unit.m_bBonusAbilityLock[index] = !unit.m_bBonusAbilityLock[index];
        updateDicUserUnit(unit);
    });
    return true;
}

// ---- Party and battle skills ----

bool UserMain::checkEmptyPartyList() const {
    // A list shorter than the number of slots counts as having room, which covers a record whose
    // party has not been read yet.
    const auto& party = m_Record.m_partyUnitInfoList;
    return party.size() < kPartySlots ||
           std::find(party.begin(), party.end(), eUnitName::NONE) != party.end();
}

bool UserMain::checkEmptySkillList() const {
    const auto& skills = m_Record.m_selectedSkillInfoList;
    return skills.size() < kSkillSlots ||
           std::find(skills.begin(), skills.end(), eSkillName::NONE) != skills.end();
}

// Puts an owned unit into the first empty slot: in a party of A, NONE, B it takes the second. It
// does nothing if the unit is not owned, is already in the party or finds no room. The work is
// done on a copy that set_PartyInfo takes over and stores.
void UserMain::addPartyUnit(eUnitName name) {
    if (name == eUnitName::NONE || !haveUnit(name)) return;
    std::vector<eUnitName> party = m_Record.m_partyUnitInfoList;
    party.resize(kPartySlots, eUnitName::NONE);
    if (std::find(party.begin(), party.end(), name) != party.end()) return;
    const auto empty = std::find(party.begin(), party.end(), eUnitName::NONE);
    if (empty == party.end()) return;
    *empty = name;
    set_PartyInfo(party);
}

// The counterpart of addPartyUnit for battle skills, with the same silent refusals and the same
// rule that a skill appears only once.
void UserMain::addSkillList(eSkillName name) {
    if (name == eSkillName::NONE || !haveSkill(name)) return;
    std::vector<eSkillName> skills = m_Record.m_selectedSkillInfoList;
    skills.resize(kSkillSlots, eSkillName::NONE);
    if (std::find(skills.begin(), skills.end(), name) != skills.end()) return;
    const auto empty = std::find(skills.begin(), skills.end(), eSkillName::NONE);
    if (empty == skills.end()) return;
    *empty = name;
    set_SkillInfo(skills);
}

// ---- Levels ----

void UserMain::updateBaseLev(std::int32_t level) {
    // The limit is tested on the present level and the table row on the new one. When either test
    // fails the level stays as it was, and UserInfo is still written.
    runOperation([&] {
        // A level without a base row would leave the battle without a base.
        if (m_Record.m_nBaseLev < MAX_BASE_LEV &&
            TableDataManager::Instance().get_BaseTableData(level) != nullptr)
            m_Record.m_nBaseLev = level;
        update_UserInfoData();
    });
}

// The same two conditions as updateBaseLev, with the recharge table deciding whether the new level
// exists.
void UserMain::updateRechargeLev(std::int32_t level) {
    runOperation([&] {
        if (m_Record.m_nRechargeLev < MAX_RECHARGE_LEV &&
            TableDataManager::Instance().get_RechargeTableData(level) != nullptr)
            m_Record.m_nRechargeLev = level;
        update_UserInfoData();
    });
}

// ---- Stage progress ----

std::int32_t UserMain::get_StageStarNum(eDungeonType difficulty, std::int32_t stageIndex) const {
    // Stage and difficulty are folded into one key. Zero stands for a stage without stored stars
    // and for a difficulty that has none, so callers can read it as not cleared.
    if (DifficultySlot(difficulty) < 0) return 0;
    const std::int32_t* stars =
        m_Record.m_DicStageStarNumData.Find(StageData::StarKey(stageIndex, difficulty));
    return stars != nullptr ? *stars : 0;
}

// Stars only rise: with 2 stored, a result of 1 leaves 2 and a result of 3 replaces it. The table
// is written in either case.
void UserMain::set_StageStarNum(eDungeonType difficulty, std::int32_t stageIndex, std::int32_t stars) {
    if (DifficultySlot(difficulty) < 0) {
        engine::Log::Debug("set_StageStarNum: no stars for difficulty " + Named(difficulty));
        return;
    }
    runOperation([&] {
        const std::int32_t old = get_StageStarNum(difficulty, stageIndex);
        if (old < stars) {
            // Zero old stars mean that the last stage is cleared for the first time on this
            // difficulty, so the endless notice is not queued again when a later run earns more
            // stars.
            if (old == 0 && stageIndex == DefineClass::MAX_STAGE_IDX)
                queuePopup(PopUpUI::ENDLESSUNLOCKPOP, std::make_shared<PopupData>(difficulty));
            m_Record.m_DicStageStarNumData.GetOrAdd(StageData::StarKey(stageIndex, difficulty)) = stars;
        }
        writeStageStarNum();
    });
}

// Moves the highest cleared stage forward but not back, so replaying an earlier stage keeps the
// progress. The achievement is reported at every clear of its stage, not just the first, and only
// once the operation is over.
void UserMain::set_StageClear(eDungeonType difficulty, std::int32_t stageIndex) {
    if (DifficultySlot(difficulty) < 0) {
        engine::Log::Debug("set_StageClear: no progress for difficulty " + Named(difficulty));
        return;
    }
    runOperation([&] {
        if (stageIndex > getStageIndex(difficulty)) setStageIndex(difficulty, stageIndex);
        const std::string_view achievement = AchievementOf(difficulty, stageIndex);
        if (!achievement.empty())
            afterCommit([achievement] { GameService::Instance().sendAchievementCom(achievement); });
        update_UserInfoData();
    });
}

std::int32_t UserMain::getStageIndex(eDungeonType difficulty) const {
    const int slot = DifficultySlot(difficulty);
    return slot < 0 ? 0 : m_Record.m_nStageIndex[static_cast<std::size_t>(slot)];
}

// Sets the index without comparing it with the old one; set_StageClear makes sure it only grows.
// UserInfo is written after checkUnlockData so that a new unlock is stored along with the index.
void UserMain::setStageIndex(eDungeonType difficulty, std::int32_t stageIndex) {
    const int slot = DifficultySlot(difficulty);
    if (slot < 0) return;
    runOperation([&] {
        m_Record.m_nStageIndex[static_cast<std::size_t>(slot)] = stageIndex;
        checkUnlockData(difficulty, stageIndex);
        update_UserInfoData();
    });
}

std::int32_t UserMain::getPreStageIndex(eDungeonType difficulty) const {
    const int slot = DifficultySlot(difficulty);
    return slot < 0 ? 0 : m_nPreStageIndex[static_cast<std::size_t>(slot)];
}

// The previous index lives beside m_Record and no writer includes it, so it lasts only as long as
// this object.
void UserMain::setPreStageIndex(eDungeonType difficulty, std::int32_t stageIndex) {
    const int slot = DifficultySlot(difficulty);
    if (slot >= 0) m_nPreStageIndex[static_cast<std::size_t>(slot)] = stageIndex;
}

// A negative stored score reads as 0, so it neither shows up nor lowers the mark that a new score
// has to beat.
std::int32_t UserMain::get_BestScore(eDungeonType difficulty) const {
    const int slot = DifficultySlot(difficulty);
    return slot < 0 ? 0 : std::max(0, m_Record.m_nBestScore[static_cast<std::size_t>(slot)]);
}

// Only a score above the present best is taken over and reported; an equal one is not.
void UserMain::set_BestScore(eDungeonType difficulty, std::int32_t score) {
    if (DifficultySlot(difficulty) < 0) return;
    runOperation([&] {
        if (score > get_BestScore(difficulty)) setBestScore(difficulty, score);
        update_UserInfoData();
    });
}

void UserMain::setBestScore(eDungeonType difficulty, std::int32_t score) {
    const int slot = DifficultySlot(difficulty);
    if (slot < 0) return;
    runOperation([&] {
        // The score must be in the record before checkUnlockData, which reads it back through
        // get_BestScore. With 800 stored, a new score of 1200 and a row asking for 1000, the
        // reverse order would compare 800 and unlock nothing.
        m_Record.m_nBestScore[static_cast<std::size_t>(slot)] = score;
        checkUnlockData(difficulty, DefineClass::ENDLESS_STAGE_IDX);
        const std::string_view leaderboard = LeaderboardOf(difficulty);
        afterCommit([leaderboard, score] { GameService::Instance().sendLeaderBoardCom(leaderboard, score); });
        update_UserInfoData();
    });
}

// Finds the stage to play next. With nothing cleared it is 1-1. After 2-3 it is 2-4 if the table
// has that stage, otherwise 3-1; after the end of the last world it stays at the stage just
// cleared.
StageData UserMain::get_NowStage(eDungeonType difficulty) const {
    const std::int32_t highest = getStageIndex(difficulty);
    if (highest == 0) return StageData(1, 1);
    const StageData cleared(highest);
    const StageData next(cleared.worldNum(), cleared.stageNum() + 1);
    if (TableDataManager::Instance().get_StageTableData(next.stageIndex()) != nullptr) return next;
    if (cleared.worldNum() < DefineClass::MAX_WORLDNUM) return StageData(cleared.worldNum() + 1, 1);
    return cleared;
}

// The higher difficulty is tested first: with the last stage cleared on both Normal and Hard, the
// answer has to be Hell. Stars on that stage are what opens the next difficulty.
eDungeonType UserMain::get_NowDungeon() const {
    if (get_StageStarNum(eDungeonType::HARD, DefineClass::MAX_STAGE_IDX) > 0) return eDungeonType::HELL;
    if (get_StageStarNum(eDungeonType::NORMAL, DefineClass::MAX_STAGE_IDX) > 0) return eDungeonType::HARD;
    return eDungeonType::NORMAL;
}

// Walks from the hardest difficulty down and answers the first whose last stage has stars. NONE
// means that endless play is not open yet.
eDungeonType UserMain::get_NowEndlessDungeon() const {
    for (const eDungeonType difficulty : {eDungeonType::HELL, eDungeonType::HARD, eDungeonType::NORMAL})
        if (get_StageStarNum(difficulty, DefineClass::MAX_STAGE_IDX) > 0) return difficulty;
    return eDungeonType::NONE;
}

// Unlocks what the table sets for this stage and queues a notice, but only for something not
// unlocked before. Unknown names and missing rows end it quietly. It changes memory only, so
// setStageIndex and setBestScore write UserInfo after calling it.
void UserMain::checkUnlockData(eDungeonType difficulty, std::int32_t stageIndex) {
    const UnlockTableData* row = TableDataManager::Instance().get_UnlockTableData(difficulty, stageIndex);
    if (row == nullptr) return;
    // Only a row with a positive score sets a condition; without one, reaching the stage is
    // enough.
    const bool scoreShort = row->m_nEndlessScore > 0 && get_BestScore(difficulty) < row->m_nEndlessScore;
    switch (row->m_eBattleSettingType) {
        case eBattleSettingType::SKILL: {
            const std::optional<eSkillName> skill = EnumFromName<eSkillName>(row->m_sName);
            if (!skill || getUnlockSkill(*skill) || scoreShort) return;
            setUnlockSkill(*skill);
            break;
        }
        case eBattleSettingType::UNIT: {
            const std::optional<eUnitName> unit = EnumFromName<eUnitName>(row->m_sName);
            if (!unit || getUnlockUnit(*unit) || scoreShort) return;
            setUnlockUnit(*unit);
            break;
        }
        default:
            // What a hero or an other row would unlock is not settled; nothing is unlocked or announced.
            engine::Log::Debug("checkUnlockData: unlock row of type " + Named(row->m_eBattleSettingType) +
                               " for " + row->m_sName + " is not handled");
            return;
    }
    queuePopup(PopUpUI::UNLOCKINFOPOP, std::make_shared<PopupData>(row->m_eBattleSettingType, row->m_sName));
}

// ---- Daily bonus and adverts ----

bool UserMain::checkRewardDay(bool renew) {
    // Tells whether the daily bonus may be claimed, and with renew also uses it up. The stored
    // moment is the earliest next claim, not the last one made.
    return runOperation([&] {
        engine::KeyValueStore& target = store();
        const engine::DateTime now = engine::Platform::Instance().Now();
        // With nothing stored, now is written as the due moment, so a new player can claim at
        // once. This write happens even when renew is false.
        if (!target.HasKey(JsonKey::DairyBonusTime))
            target.SetString(JsonKey::DairyBonusTime, now.ToString());
        if (target.TypeOf(JsonKey::DairyBonusTime) != engine::ValueType::String)
            throw SaveDataError(JsonKey::DairyBonusTime,
                                "stored value \"DairyBonusTime\" is a number, not text");
        const engine::DateTime next =
            SaveFormat::ParseMoment(JsonKey::DairyBonusTime, target.GetString(JsonKey::DairyBonusTime));
        // Calendar days count, not hours: a claim late in the evening allows the next one after midnight.
        const bool available = now.DayNumber() >= next.DayNumber();
        // The next moment counts from now, not from the stored one, so missed days do not pile up.
        // A claim on the 10th at 23:50 stores the 11th at 23:50, and at 00:05 on the 11th the day
        // numbers already match.
        if (available && renew) target.SetString(JsonKey::DairyBonusTime, now.AddDays(1).ToString());
        return available;
    });
}

void UserMain::updateDairyBonusIdx(std::int32_t index) {
    runOperation([&] {
        m_Record.m_nDairyBonusIndex = index;
        update_UserInfoData();
    });
}

// Takes today's bonus if it is due. Date, index and goods change in one operation, so the claim is
// used up together with its reward. The returned row points into the loaded table and is not owned
// by the caller.
UserMain::DairyBonusClaim UserMain::claimDairyBonus() {
    return runOperation([&] {
        DairyBonusClaim claim;
        if (checkRewardDay(true)) {
            claim.claimed = true;
            const std::int32_t next = m_Record.m_nDairyBonusIndex + 1;
            // The index runs from 1 to MAX_DAIRY_BONUS_INDEX and then starts again at 1. A new
            // player's 0 therefore becomes 1 at the first claim and does not return.
            updateDairyBonusIdx(next > SaveFormat::MAX_DAIRY_BONUS_INDEX ? 1 : next);
        }
        // Read after the index has moved, so a claim pays the new row. Without a claim it is the
        // row of the last one taken.
        claim.row = &TableDataManager::Instance().get_DairyBonusTableData(m_Record.m_nDairyBonusIndex);
        if (claim.claimed) updateUserGoods(claim.row->m_eDiaryBonusType, claim.row->m_nDiaryBonusAmount);
        return claim;
    });
}

// Sells a shop row for jewels. Rows with another payment type, no acquire type or negative amounts
// are refused; a negative price would otherwise add jewels instead of taking them.
bool UserMain::buyCashShopItem(const CoinJewelShopTableData& row) {
    if (row.m_ePaymentType != ePaymentType::JEWEL || row.m_nPriceJewel < 0 || row.m_nAcquireAmount < 0 ||
        row.m_eAcquireType == ePointType::NONE) {
        engine::Log::Debug("buyCashShopItem: row " + std::to_string(row.m_nIndex) +
                           " is not sold for jewels");
        return false;
    }
    if (!checkPlayerPoint(ePointType::JEWEL, row.m_nPriceJewel)) return false;
    runOperation([&] {
        updateUserGoods(ePointType::JEWEL, -std::int64_t{row.m_nPriceJewel});
        // A negative bonus counts as none: 100 with a bonus of 20 credits 120, and 100 with a
        // bonus of -1 credits 100. The sum is taken in 64 bits, so two large amounts do not
        // overflow.
        updateUserGoods(row.m_eAcquireType,
                        std::int64_t{row.m_nAcquireAmount} + std::max<std::int64_t>(0, row.m_nBonusAmount));
        // The extra unit comes at level 1 and only if it is not owned yet, because
        // updateDicUserUnit would otherwise set an owned unit back to level 1 with empty slots.
        if (row.m_eBonusProduct != eUnitName::NONE && !haveUnit(row.m_eBonusProduct))
            updateDicUserUnit(UnitData(row.m_eBonusProduct, 1, UnitData::Slots{}));
    });
    return true;
}

// Credits the reward for a watched advert. The table row chooses the currency, while the amount is
// the constant from DefineClass. Without such a row nothing is credited or shown.
void UserMain::update_RewardAdPoint() {
    const CoinJewelShopTableData* row = TableDataManager::Instance().CoinJewelShopRewardData();
    if (row == nullptr) {
        engine::Log::Debug("update_RewardAdPoint: the shop table has no rewarded-advert row");
        return;
    }
    runOperation([&] {
        // Queued before the credit, so the reward notice runs ahead of the refresh from
        // updateUserGoods. Only the row's pointer is captured, so the table must still be loaded
        // when the effect runs.
        afterCommit([this, row] {
            if (m_pUi != nullptr) m_pUi->ShowRewardAdPoint(*row);
        });
        updateUserGoods(row->m_eAcquireType, DefineClass::REWARD_ADS_JEWELS_NUM);
    });
}

// ---- Identity ----

std::string UserMain::getUserID() const {
    return engine::Platform::Instance().DeviceId();
}

// Shortens the device identifier to its last 12 characters in upper case: 0123456789abcdef becomes
// 456789ABCDEF. A shorter identifier is used whole.
std::string UserMain::getSendUserID() const {
    std::string id = getUserID();
    if (id.size() > 12) id = id.substr(id.size() - 12);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char can hold.
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return id;
}
