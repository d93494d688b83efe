#pragma once
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DateTime.h"
#include "engine/storage/KeyValueStore.h"
#include "progress/Aes128Storage.h"
#include "progress/SaveDataError.h"

// The shapes of the stored player record, checked before anything is read or written: a value that does
// not decode or does not have the shape the game writes is reported with its key, so that start-up can
// stop with that message instead of reading part of it and later writing over the rest.
//
// Two levels: the game refuses what it cannot read back as it was stored (text that is not JSON, a list
// where an object belongs, a bonus slot that is neither one name nor three, a level outside 0 to 30,
// the same unit twice, a unit list missing beside the rest of a record). It reads on, as it always has,
// over names this build does not know (they read as NONE and drop out) and members that are missing;
// `strict` reports those too, for the save tool.
class SaveFormat {
  public:
    using Json = nlohmann::ordered_json;

    SaveFormat() = delete;

    // The keys of the record, in the order the start-up reads them.
    static constexpr std::array<const char*, 7> RecordKeys{
        "UserInfo",      "UserGoods",         "UnitList",    "SkillList",
        "PartyUnitList", "SelectedSkillList", "StageStarNum"};
    // The stored moments (local date-time texts).
    static constexpr std::array<const char*, 3> MomentKeys{"DairyBonusTime", "PushBonusTime", "RewardAdTime"};

    static constexpr std::int32_t MAX_LEVEL = 30;
    static constexpr std::int32_t MAX_STARS = 3;
    static constexpr std::int32_t MAX_DAIRY_BONUS_INDEX = 30;

    // "UserInfo" and "UserGoods" are kept enciphered.
    static bool IsEnciphered(std::string_view key);
    static bool IsRecordKey(std::string_view key);
    static bool IsMomentKey(std::string_view key);

    // Stored JSON text; SaveDataError naming `key` when it is not one JSON value.
    static Json Parse(std::string_view key, std::string_view text);
    // SaveDataError naming `key` when `value` does not have the shape stored under it.
    static void CheckShape(std::string_view key, const Json& value, bool strict = false);
    // The moment stored as text under `key`; SaveDataError when it does not read as one.
    static engine::DateTime ParseMoment(std::string_view key, std::string_view text);

    // The value of a record key as stored (deciphered for the enciphered ones), parsed and checked;
    // nothing when the key is absent. Plain "UserInfo" and "UserGoods" of earlier versions are not read
    // here (see ReadPlain).
    static std::optional<Json> Read(const engine::KeyValueStore& store, const Aes128Storage& aes,
                                    std::string_view key);
    // The value stored in plain text under `key`, parsed and checked; nothing when absent.
    static std::optional<Json> ReadPlain(const engine::KeyValueStore& store, std::string_view key);

    // Whether any part of a record is stored (enciphered or in the plain form of earlier versions).
    static bool HasAnyRecordKey(const engine::KeyValueStore& store, const Aes128Storage& aes);

    // Every problem of the stored record and moments, one per key, in the order of the keys above.
    static std::vector<SaveDataError> FindProblems(const engine::KeyValueStore& store,
                                                   const Aes128Storage& aes, bool strict = false);
};
