/*
 * Reads the stored values of the player's record and checks their form. A value travels from the
 * store, deciphered for two of the keys, through Parse and then CheckShape, which picks the
 * checker for its key. The checkers share one ShapeCheck that carries the key and the strictness
 * and throws SaveDataError at the first fault. Read and ReadPlain let that error out, while
 * FindProblems catches it and goes on, so it can list faults from several keys. Nothing here
 * writes to the store.
 */
#include "progress/SaveFormat.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "data/DefineClass.h"
#include "data/Enums.h"
#include "data/ValueForm.h"
#include "progress/JsonKey.h"

namespace {

using Json = SaveFormat::Json;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Walks one stored value and reports the first place that breaks its shape. Paths read like the JSON:
// `[2]."UnitLv"`.
class ShapeCheck {
  public:
    // The key is kept for the messages only. `strict` decides whether an Oddity is an error or is
    // passed over.
    ShapeCheck(std::string_view key, bool strict) : m_sKey(key), m_bStrict(strict) {}

    // Being noreturn lets the checks below use a value right after testing it. A base level of 9
    // gives: stored value "UserInfo" has the wrong shape: "BaseLev": 9 is outside 1 to 7.
    [[noreturn]] void Fail(const std::string& path, const std::string& reason) const {
        std::string message = "stored value " + Quoted(m_sKey) + " has the wrong shape: ";
        if (!path.empty()) message += path + ": ";
        throw SaveDataError(m_sKey, message + reason);
    }
    // Something the game reads on over, reported only to the save tool.
    void Oddity(const std::string& path, const std::string& reason) const {
        if (m_bStrict) Fail(path, reason);
    }

    void Object(const Json& value, const std::string& path) const {
        if (!value.is_object()) Fail(path, "expected a JSON object, got " + ValueForm::Describe(value));
    }
    // The limit is inclusive and there is no lower one, so an empty array passes.
    void Array(const Json& value, const std::string& path, std::size_t maxSize) const {
        if (!value.is_array()) Fail(path, "expected a JSON array, got " + ValueForm::Describe(value));
        if (value.size() > maxSize)
            Fail(path, "expected at most " + std::to_string(maxSize) + " elements, got " +
                           std::to_string(value.size()));
    }
    // Both bounds are inclusive. The value must first fit 32 bits through ValueForm::ToInt, so the
    // range test cannot meet a truncated number.
    std::int32_t Int(const Json& value, const std::string& path, std::int32_t low, std::int32_t high) const {
        const std::optional<std::int32_t> number = ValueForm::ToInt(value);
        if (!number) Fail(path, "expected a whole number, got " + ValueForm::Describe(value));
        if (*number < low || *number > high)
            Fail(path, std::to_string(*number) + " is outside " + std::to_string(low) + " to " +
                           std::to_string(high));
        return *number;
    }
    std::int64_t Int64(const Json& value, const std::string& path) const {
        // Tested first because the library also counts unsigned numbers as integers. Without it
        // 9223372036854775808 would pass the next test and be converted to a negative balance.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            Fail(path, ValueForm::Describe(value) + " is too large for a balance");
        if (!value.is_number_integer())
            Fail(path, "expected a whole number, got " + ValueForm::Describe(value));
        return value.get<std::int64_t>();
    }
    bool Bool(const Json& value, const std::string& path) const {
        const std::optional<bool> flag = ValueForm::ToBool(value);
        if (!flag) Fail(path, "expected true or false, got " + ValueForm::Describe(value));
        return *flag;
    }
    // A value that is not a string fails in both modes. An unknown name is only an oddity, so in
    // the lenient mode the caller gets an empty optional and the check goes on.
    template <GameEnum E>
    std::optional<E> Name(const Json& value, const std::string& path) const {
        if (!value.is_string())
            Fail(path, "expected a name of " + std::string(EnumTypeName<E>()) + ", got " +
                           ValueForm::Describe(value));
        const std::optional<E> name = EnumFromName<E>(value.get_ref<const std::string&>());
        if (!name)
            Oddity(path, ValueForm::Describe(value) + " is not a name of " + std::string(EnumTypeName<E>()) +
                             "; the game reads it as NONE");
        return name;
    }
    // Limits the length and checks the names one by one; repeated names are accepted.
    template <GameEnum E>
    void NameList(const Json& value, const std::string& path, std::size_t maxSize) const {
        Array(value, path, maxSize);
        for (std::size_t i = 0; i < value.size(); ++i)
            Name<E>(value[i], path + "[" + std::to_string(i) + "]");
    }
    // Returns null for a missing member in the lenient mode and throws in the strict one, so
    // callers test the pointer and skip the member's checks. The pointer refers into `object` and
    // is valid only as long as that is.
    const Json* Member(const Json& object, const char* name, const std::string& path) const {
        const auto found = object.find(name);
        if (found == object.end()) {
            Oddity(path, "member " + Quoted(name) + " is missing");
            return nullptr;
        }
        return &*found;
    }

  private:
    std::string m_sKey;
    bool m_bStrict;
};

// Adds a quoted member to a path, with a dot only after something: "[2]" and UnitLv give
// `[2]."UnitLv"`, while an empty path gives just `"UnitLv"`.
std::string At(const std::string& path, const char* member) {
    return path + (path.empty() ? "" : ".") + Quoted(member);
}
std::string At(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Every member is optional in the lenient mode, but one that is present must have the right type
// and range. For the two unlock lists only the element names are checked, since no length limit
// applies.
void CheckUserInfo(const ShapeCheck& c, const Json& v) {
    c.Object(v, "");
    constexpr auto kInt32Max = std::numeric_limits<std::int32_t>::max();
    for (const char* member : {JsonKey::StageList, JsonKey::BestScore}) {
        if (const Json* list = c.Member(v, member, "")) {
            // At most three entries are allowed; a shorter list passes even in the strict mode.
            c.Array(*list, At("", member), 3);
            // Stage numbers start at 0, while scores may be negative down to -2147483647. The
            // smallest 32-bit value is left out, so the negation of an accepted score still fits.
            for (std::size_t i = 0; i < list->size(); ++i)
                c.Int((*list)[i], At(At("", member), i),
                      std::string_view(member) == JsonKey::StageList ? 0 : -kInt32Max, kInt32Max);
        }
    }
    if (const Json* level = c.Member(v, JsonKey::BaseLev, "")) c.Int(*level, At("", JsonKey::BaseLev), 1, 7);
    if (const Json* level = c.Member(v, JsonKey::RechargeLev, ""))
        c.Int(*level, At("", JsonKey::RechargeLev), 1, 4);
    if (const Json* list = c.Member(v, JsonKey::UnlockUnitList, ""))
        c.NameList<eUnitName>(*list, At("", JsonKey::UnlockUnitList),
                              std::numeric_limits<std::size_t>::max());
    if (const Json* list = c.Member(v, JsonKey::UnlockSkillList, ""))
        c.NameList<eSkillName>(*list, At("", JsonKey::UnlockSkillList),
                               std::numeric_limits<std::size_t>::max());
    if (const Json* index = c.Member(v, JsonKey::DairyBonusIndex, ""))
        c.Int(*index, At("", JsonKey::DairyBonusIndex), 0, SaveFormat::MAX_DAIRY_BONUS_INDEX);
}

// Expects an object of currency numbers and amounts under "MoneyList". Unlike a missing member of
// "UserInfo", a missing "MoneyList" fails in both modes.
void CheckUserGoods(const ShapeCheck& c, const Json& v) {
    c.Object(v, "");
    const auto found = v.find(JsonKey::MoneyList);
    if (found == v.end()) c.Fail("", "member " + Quoted(JsonKey::MoneyList) + " is missing");
    const std::string path = At("", JsonKey::MoneyList);
    c.Object(*found, path);
    for (const auto& [name, amount] : found->items()) {
        // Writing the number back and comparing allows one spelling per currency. Should "01" read
        // as 1, it is still refused because 1 is written as "1"; otherwise two members could claim
        // the same balance.
        const std::optional<std::int32_t> type = ValueForm::IntFromText(name);
        // Balances are indexed by ePointType; 0 (NONE) is never used but is not harmful either.
        if (!type || *type < 0 || *type >= EnumToInt(ePointType::MAX) || std::to_string(*type) != name)
            c.Fail(path, Quoted(name) + " is not a currency number (\"1\" jewels, \"2\" coins)");
        // Only the type and the 64-bit range are checked, so a negative amount passes.
        c.Int64(amount, At(path, name.c_str()));
    }
}

// Name and bonus slots are required of each unit in both modes; level and lock flags may be
// missing in the lenient one. The list may be empty and has no length limit.
void CheckUnitList(const ShapeCheck& c, const Json& v) {
    c.Array(v, "", std::numeric_limits<std::size_t>::max());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& unit = v[i];
        const std::string path = At("", i);
        c.Object(unit, path);
        const auto name = unit.find(JsonKey::UnitName);
        if (name == unit.end()) c.Fail(path, "member " + Quoted(JsonKey::UnitName) + " is missing");
        c.Name<eUnitName>(*name, At(path, JsonKey::UnitName));
        // The Name check above has proved this to be a string, so get cannot throw. The raw text
        // is compared, so an unknown name listed twice is refused too, although a single one
        // passes in the lenient mode.
        if (!seen.insert(name->get<std::string>()).second)
            c.Fail(At(path, JsonKey::UnitName), ValueForm::Describe(*name) + " is listed twice");
        if (const Json* level = c.Member(unit, JsonKey::UnitLv, path))
            c.Int(*level, At(path, JsonKey::UnitLv), 0, SaveFormat::MAX_LEVEL);
        // The game cannot read a unit without its slots: they are one name or three.
        if (!unit.contains(JsonKey::BonusAbility))
            c.Fail(path, "member " + Quoted(JsonKey::BonusAbility) + " is missing");
        if (const Json* slots = c.Member(unit, JsonKey::BonusAbility, path)) {
            const std::string at = At(path, JsonKey::BonusAbility);
            // Settles the length before the loop below indexes 0 to 2, because reading past the
            // end of a const JSON array is undefined.
            if (slots->is_array() && slots->size() != 3)
                c.Fail(at, "expected one eBonusAbility name or an array of three, got " +
                               std::to_string(slots->size()));
            if (slots->is_array()) {
                // An unknown ability name fails in both modes, unlike an unknown unit name, which
                // is only an oddity.
                for (std::size_t k = 0; k < 3; ++k)
                    if (!EnumFromName<eBonusAbility>((*slots)[k].is_string() ? (*slots)[k].get<std::string>()
                                                                             : ""))
                        c.Fail(At(at, k),
                               ValueForm::Describe((*slots)[k]) + " is not a name of eBonusAbility");
            } else if (!slots->is_string() || !EnumFromName<eBonusAbility>(slots->get<std::string>())) {
                c.Fail(at, "expected one eBonusAbility name or an array of three, got " +
                               ValueForm::Describe(*slots));
            }
        }
        // Takes one flag or exactly three, in the same two forms as the ability slots. The two
        // members are not compared, so one may be single and the other an array.
        if (const Json* locks = c.Member(unit, JsonKey::BonusAbilityLock, path)) {
            const std::string at = At(path, JsonKey::BonusAbilityLock);
            if (locks->is_array()) {
                if (locks->size() != 3)
                    c.Fail(at, "expected three flags, got " + std::to_string(locks->size()));
                for (std::size_t k = 0; k < 3; ++k) c.Bool((*locks)[k], At(at, k));
            } else {
                c.Bool(*locks, at);
            }
        }
    }
}

// Follows the unit list's rules for names, duplicates and levels, without bonus slots.
void CheckSkillList(const ShapeCheck& c, const Json& v) {
    c.Array(v, "", std::numeric_limits<std::size_t>::max());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& skill = v[i];
        const std::string path = At("", i);
        c.Object(skill, path);
        const auto name = skill.find(JsonKey::SkillName);
        if (name == skill.end()) c.Fail(path, "member " + Quoted(JsonKey::SkillName) + " is missing");
        c.Name<eSkillName>(*name, At(path, JsonKey::SkillName));
        if (!seen.insert(name->get<std::string>()).second)
            c.Fail(At(path, JsonKey::SkillName), ValueForm::Describe(*name) + " is listed twice");
        if (const Json* level = c.Member(skill, JsonKey::SkillLv, path))
            c.Int(*level, At(path, JsonKey::SkillLv), 0, SaveFormat::MAX_LEVEL);
    }
}

// Maps stage keys to star counts; an empty object passes. As with currencies, a key must equal its
// number written back, so "007" is refused and no stage can appear under two spellings.
void CheckStageStarNum(const ShapeCheck& c, const Json& v) {
    c.Object(v, "");
    for (const auto& [name, stars] : v.items()) {
        const std::optional<std::int32_t> key = ValueForm::IntFromText(name);
        if (!key || std::to_string(*key) != name)
            c.Fail("", Quoted(name) + " is not a stage key (a decimal number)");
        c.Int(stars, At("", name.c_str()), 0, SaveFormat::MAX_STARS);
    }
}

}  // namespace

// Decides the route of a key: these two are read through Aes128Storage, the others directly from
// the store.
bool SaveFormat::IsEnciphered(std::string_view key) {
    return key == JsonKey::UserInfo || key == JsonKey::UserGoods;
}

bool SaveFormat::IsRecordKey(std::string_view key) {
    return std::find(RecordKeys.begin(), RecordKeys.end(), key) != RecordKeys.end();
}

bool SaveFormat::IsMomentKey(std::string_view key) {
    return std::find(MomentKeys.begin(), MomentKeys.end(), key) != MomentKeys.end();
}

// Turns the library's parse exception into a SaveDataError naming the key, so callers have one
// error type to catch.
SaveFormat::Json SaveFormat::Parse(std::string_view key, std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw SaveDataError(std::string(key), "stored value " + Quoted(key) + " is not JSON: " + e.what());
    }
}

// Returns silently when the shape is good and throws at the first fault. A key that matches no
// branch is not checked at all, so a new record key needs its own branch here.
void SaveFormat::CheckShape(std::string_view key, const Json& value, bool strict) {
    const ShapeCheck check(key, strict);
    if (key == JsonKey::UserInfo) {
        CheckUserInfo(check, value);
    } else if (key == JsonKey::UserGoods) {
        CheckUserGoods(check, value);
    } else if (key == JsonKey::UnitList) {
        CheckUnitList(check, value);
    } else if (key == JsonKey::SkillList) {
        CheckSkillList(check, value);
    } else if (key == JsonKey::PartyUnitList) {
        // The two selection lists are bounded by the number of slots the game offers; shorter
        // lists and repeated names pass.
        check.NameList<eUnitName>(value, "", DefineClass::MAX_PARTYUNIT_NUM);
    } else if (key == JsonKey::SelectedSkillList) {
        check.NameList<eSkillName>(value, "", DefineClass::MAX_BTNSKILL_NUM);
    } else if (key == JsonKey::StageStarNum) {
        CheckStageStarNum(check, value);
    }
}

engine::DateTime SaveFormat::ParseMoment(std::string_view key, std::string_view text) {
    if (const std::optional<engine::DateTime> moment = engine::DateTime::Parse(text)) return *moment;
    throw SaveDataError(std::string(key), "stored value " + Quoted(key) + " is not a date and time (" +
                                              ValueForm::Quote(text) + ", expected yyyy-MM-dd HH:mm:ss)");
}

namespace {

// The type is settled before GetString, so a number under a text key is reported as damage.
// Callers make sure first that the key exists.
std::string StoredText(const engine::KeyValueStore& store, std::string_view key) {
    if (store.TypeOf(key) != engine::ValueType::String)
        throw SaveDataError(std::string(key), "stored value " + Quoted(key) + " is a number, not text");
    return store.GetString(key);
}

}  // namespace

// An empty result means only that the key is absent; a value that is present but bad throws. For
// an enciphered key the plain form is not consulted, so a store holding only plain "UserInfo"
// gives an empty result here.
std::optional<SaveFormat::Json> SaveFormat::Read(const engine::KeyValueStore& store, const Aes128Storage& aes,
                                                 std::string_view key) {
    std::string text;
    if (IsEnciphered(key)) {
        if (!aes.HasKey(key)) return std::nullopt;
        text = aes.GetString(key);
    } else {
        if (!store.HasKey(key)) return std::nullopt;
        text = StoredText(store, key);
    }
    Json value = Parse(key, text);
    CheckShape(key, value);
    return value;
}

// Reads the plain entry whatever the key, so it also reaches the unenciphered form of "UserInfo"
// and "UserGoods" that Read passes over.
std::optional<SaveFormat::Json> SaveFormat::ReadPlain(const engine::KeyValueStore& store,
                                                      std::string_view key) {
    if (!store.HasKey(key)) return std::nullopt;
    Json value = Parse(key, StoredText(store, key));
    CheckShape(key, value);
    return value;
}

// Tells an empty store from a damaged one. Either form of an enciphered key counts, and the values
// are not read, so an unreadable one counts as well.
bool SaveFormat::HasAnyRecordKey(const engine::KeyValueStore& store, const Aes128Storage& aes) {
    for (const char* key : RecordKeys)
        if (store.HasKey(key) || (IsEnciphered(key) && aes.HasKey(key))) return true;
    return false;
}

// Collects at most one problem for each stored value, since each check stops at its first fault.
// An empty result means nothing was found at the chosen strictness.
std::vector<SaveDataError> SaveFormat::FindProblems(const engine::KeyValueStore& store,
                                                    const Aes128Storage& aes, bool strict) {
    std::vector<SaveDataError> problems;
    // Catches on its own, so a fault in the enciphered form does not keep the plain form of the
    // same key from being checked.
    const auto check = [&](std::string_view key, const std::string& text) {
        try {
            CheckShape(key, Parse(key, text), strict);
        } catch (const SaveDataError& e) {
            problems.push_back(e);
        }
    };
    for (const char* key : RecordKeys) {
        // This outer catch takes errors raised while fetching the text, such as a number stored
        // where text belongs, which happen before the lambda's own try begins.
        try {
            if (IsEnciphered(key) && aes.HasKey(key)) check(key, aes.GetString(key));
            // The plain form of the enciphered two was written by earlier versions and is moved at start-up.
            if (store.HasKey(key)) check(key, StoredText(store, key));
        } catch (const SaveDataError& e) {
            problems.push_back(e);
        }
    }
    // The player's levels live in "UserInfo": read on without it, a record would start at base and
    // recharge level 0, where every battle is refused.
    if (!store.HasKey(JsonKey::UserInfo) && !aes.HasKey(JsonKey::UserInfo) && HasAnyRecordKey(store, aes))
        problems.emplace_back(
            JsonKey::UserInfo,
            "stored value \"UserInfo\" is missing although other parts of the player's record are "
            "stored; the save is damaged, so nothing was written over it");
    // Independent of the test above: a store with some other record key but neither of these two
    // gets both entries, while one with no record key at all gets none and counts as a new player.
    if (!store.HasKey(JsonKey::UnitList) && HasAnyRecordKey(store, aes))
        problems.emplace_back(
            JsonKey::UnitList,
            "stored value \"UnitList\" is missing although other parts of the player's record are "
            "stored; the save is damaged, so no new player was written over it");
    // Only for a record that has its "UnitList"; without it the entry above already reports the
    // damage.
    if (strict && store.HasKey(JsonKey::UnitList)) {
        for (const char* key : {JsonKey::UserGoods, JsonKey::SkillList})
            if (!store.HasKey(key) && !(IsEnciphered(key) && aes.HasKey(key)))
                problems.emplace_back(
                    key, "stored value " + Quoted(key) + " is missing; the game reads on without it");
    }
    for (const char* key : MomentKeys) {
        // A moment that was never stored is no problem, in the strict mode either.
        if (!store.HasKey(key)) continue;
        try {
            ParseMoment(key, StoredText(store, key));
        } catch (const SaveDataError& e) {
            problems.push_back(e);
        }
    }
    return problems;
}
