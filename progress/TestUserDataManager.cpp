/*
 * Puts a made-up player into UserMain in place of a stored one, either from the fields of the
 * object itself or from a JSON description. Both ways go through attach(), which lets go of the
 * current player, empties the object's own store and hands that store to UserMain; the levels,
 * lists and points are then written straight into UserMain's record. The JSON way first gathers
 * its input in local values and reports a bad field as a TestPlayerError with the field's path.
 * The destructor takes the player away again if UserMain still uses this store.
 */
#include "progress/TestUserDataManager.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/StageData.h"
#include "data/TableDataManager.h"
#include "data/TableLoader.h"
#include "data/TextData.h"
#include "data/ValueForm.h"
#include "engine/core/Log.h"
#include "progress/Aes128Storage.h"
#include "progress/SaveFormat.h"
#include "progress/TestPlayerError.h"
#include "progress/UserMain.h"

namespace {

using Json = TestUserDataManager::Json;

// Member and Element nest to build the path an error reports: path "player" with "units" gives
// "player.units", and index 1 on that gives "player.units[1]".
std::string Member(std::string_view path, std::string_view name) {
    return std::string(path) + "." + std::string(name);
}
std::string Element(std::string_view path, std::size_t index) {
    return std::string(path) + "[" + std::to_string(index) + "]";
}

// Being noreturn, it lets callers go on after a failed check as if it held: Name ends without a
// return, and a pointer from Find can be dereferenced after its null test.
[[noreturn]] void Fail(const std::string& field, const std::string& reason) {
    throw TestPlayerError(field, reason);
}

// Refuses members outside `allowed`, so that a misspelt field is reported instead of silently
// leaving a default in place. Missing members pass; the caller decides whether they are required.
void OnlyFields(const Json& object, std::string_view path, std::initializer_list<std::string_view> allowed) {
    if (!object.is_object())
        Fail(std::string(path), "expected an object, got " + ValueForm::Describe(object));
    for (const auto& [name, value] : object.items())
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
            Fail(Member(path, name), "unknown field");
}

// Reads an integer within `low` to `high`, both included. Callers rely on that range when they
// narrow the result to 32 bits.
std::int64_t Whole(const Json& value, const std::string& field, std::int64_t low, std::int64_t high) {
    // An unsigned value above the signed 64-bit maximum has to be caught before the conversion:
    // 9223372036854775808 would turn negative there. A number written as 1.0 is a float to the
    // parser and is refused as well.
    if (!value.is_number_integer() ||
        (value.is_number_unsigned() &&
         value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
        Fail(field, "expected a whole number, got " + ValueForm::Describe(value));
    const auto number = value.get<std::int64_t>();
    if (number < low || number > high)
        Fail(field,
             std::to_string(number) + " is outside " + std::to_string(low) + " to " + std::to_string(high));
    return number;
}

// A value that is not a string and a string that names nothing end in the same error. NONE gets no
// special treatment here, so each caller decides whether it may stand.
template <GameEnum E>
E Name(const Json& value, const std::string& field) {
    if (value.is_string())
        if (const std::optional<E> name = EnumFromName<E>(value.get<std::string>())) return *name;
    Fail(field, ValueForm::Describe(value) + " is not a name of " + std::string(EnumTypeName<E>()));
}

// Null means the member is absent. A member holding JSON null is found like any other and then
// fails its type check, so it does not count as left out. The pointer refers into `object` and is
// valid only while that lives unchanged.
const Json* Find(const Json& object, std::string_view name) {
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// Only the upper size is checked: a shorter list is accepted, and the entries it leaves out keep
// the caller's defaults.
const Json& Array(const Json& value, const std::string& field, std::size_t maxSize) {
    if (!value.is_array()) Fail(field, "expected an array, got " + ValueForm::Describe(value));
    if (value.size() > maxSize) Fail(field, "at most " + std::to_string(maxSize) + " entries");
    return value;
}

// An empty table skips the check, so a player can also be built when no unit table has been
// loaded; with rows present, a unit without one is refused. RequireSkillRow works the same way.
void RequireUnitRow(eUnitName name, const std::string& field) {
    const auto& units = TableDataManager::Instance().DicUnitTable();
    if (!units.empty() && !units.Contains(name))
        Fail(field, "the unit table has no row for " + std::string(EnumName(name)));
}

void RequireSkillRow(eSkillName name, const std::string& field) {
    const auto& skills = TableDataManager::Instance().DicSkillTable();
    if (!skills.empty() && !skills.Contains(name))
        Fail(field, "the skill table has no row for " + std::string(EnumName(name)));
}

}  // namespace

// Comparing the store's address keeps this from releasing a player that someone else has attached
// to UserMain since. hasStore() is asked first because store() is only meaningful when there is
// one.
TestUserDataManager::~TestUserDataManager() {
    if (m_bAttached && UserMain::Instance().hasStore() && &UserMain::Instance().store() == &m_Store)
        UserMain::releasePlayerData();
}

// Whatever was in the store from an earlier build is deleted, so each build starts from an empty
// store. The flag is set last: if loading the keys throws on the first attach, the destructor has
// nothing to undo.
void TestUserDataManager::attach() {
    UserMain::releasePlayerData();
    m_Store.DeleteAll();
    UserMain::Instance().attachStore(m_Store, Aes128Storage::LoadKeys());
    m_bAttached = true;
}

// Returns whether a test player was built. With test mode off or a main controller present nothing
// is loaded or replaced. Otherwise the tables are loaded before the stage and the player are set
// up.
bool TestUserDataManager::Awake(bool mainControllerExists) {
    if (!testMode || mainControllerExists) return false;
    TableLoader::LoadAll();
    // MAX is no language of its own and falls back to English. A failed load is only logged, and
    // the set-up goes on.
    const TextData::LoadResult texts =
        TextData::Instance().LoadLanguage(testLanguage == eLanguage::MAX ? eLanguage::en : testLanguage);
    if (!texts) engine::Log::Error("TestUserDataManager: " + texts.error);
    GameData::Instance().SelectedDungeonData.set_Dungeon(dungenoType,
                                                         StageData(worldNum, stageNum).stageIndex());
    buildTestPlayer();
    return true;
}

void TestUserDataManager::buildTestPlayer() {
    // Indexed by party position alongside unitName and unitLev, so unitName may not have more than
    // six entries.
    const std::array<const UnitData::Slots*, 6> slots{&bonusAbility_0, &bonusAbility_1, &bonusAbility_2,
                                                      &bonusAbility_3, &bonusAbility_4, &bonusAbility_5};
    attach();
    UserMain& user = UserMain::Instance();
    auto& record = user.m_Record;
    record.m_partyUnitInfoList.assign(unitName.size(), eUnitName::NONE);
    for (std::size_t i = 0; i < unitName.size(); ++i) {
        if (unitName[i] == eUnitName::NONE) continue;
        // The unit is put into the form of a stored "UnitList" element and built from that, with
        // its three bonus locks open.
        Json stored = Json::object();
        stored["UnitName"] = EnumName(unitName[i]);
        stored["UnitLv"] = unitLev[i];
        stored["BonusAbility"] = Json::array();
        for (const eBonusAbility ability : *slots[i]) stored["BonusAbility"].push_back(EnumName(ability));
        stored["BonusAbilityLock"] = Json::array({false, false, false});
        // A unit set in two positions is owned once, with the level and abilities of the first
        // position, yet both party positions name it. Skills below are treated alike. buildPlayer
        // refuses such repeats instead.
        if (!record.m_DicUnitData.Contains(unitName[i]))
            record.m_DicUnitData.Add(unitName[i], UnitData(stored));
        record.m_partyUnitInfoList[i] = unitName[i];
    }
    record.m_selectedSkillInfoList.assign(skillName.size(), eSkillName::NONE);
    for (std::size_t i = 0; i < skillName.size(); ++i) {
        if (skillName[i] == eSkillName::NONE) continue;
        if (!record.m_DicSkillData.Contains(skillName[i]))
            record.m_DicSkillData.Add(skillName[i], SkillData(skillName[i], skillLev[i]));
        record.m_selectedSkillInfoList[i] = skillName[i];
    }
    record.m_nBaseLev = baseLev;
    record.m_nRechargeLev = rechargeLev;
}

// Works in two phases: all fields are parsed into locals, then attach() and the writes follow. A
// TestPlayerError therefore leaves the player attached before in place. Units and skills are read
// ahead of the party and the selected skills, whatever their order in the JSON, because those may
// only name what is owned.
void TestUserDataManager::buildPlayer(const Json& player, std::string_view path) {
    OnlyFields(player, path,
               {"units", "party", "skills", "selectedSkills", "baseLev", "rechargeLev", "stars", "jewels",
                "coins", "bestScore"});

    // Everything is read and checked before the record is touched.
    struct Unit {
        eUnitName name;
        std::int32_t level;
        UnitData::Slots slots;
    };
    std::vector<Unit> units;
    if (const Json* list = Find(player, "units")) {
        const std::string field = Member(path, "units");
        Array(*list, field, std::numeric_limits<std::size_t>::max());
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string at = Element(field, i);
            const Json& entry = (*list)[i];
            OnlyFields(entry, at, {"name", "level", "bonus"});
            const Json* name = Find(entry, "name");
            if (name == nullptr) Fail(Member(at, "name"), "missing");
            // Level 1 and value-initialised bonus slots stand when the entry leaves them out.
            Unit unit{Name<eUnitName>(*name, Member(at, "name")), 1, {}};
            // Relies on the order of the enum: allied units are those numbered below ALLIANCE_MAX,
            // which is itself excluded.
            if (unit.name == eUnitName::NONE || EnumToInt(unit.name) >= EnumToInt(eUnitName::ALLIANCE_MAX))
                Fail(Member(at, "name"), std::string(EnumName(unit.name)) + " is not an allied unit");
            RequireUnitRow(unit.name, Member(at, "name"));
            // Compares with the entries accepted so far, so the error names the later of the two,
            // and the Add calls further down meet each unit once.
            for (const Unit& other : units)
                if (other.name == unit.name) Fail(Member(at, "name"), "the unit is listed twice");
            if (const Json* level = Find(entry, "level"))
                unit.level =
                    static_cast<std::int32_t>(Whole(*level, Member(at, "level"), 1, SaveFormat::MAX_LEVEL));
            if (const Json* bonus = Find(entry, "bonus")) {
                const std::string bonusField = Member(at, "bonus");
                Array(*bonus, bonusField, UnitData::BONUS_SLOT_NUM);
                for (std::size_t k = 0; k < bonus->size(); ++k)
                    unit.slots[k] = Name<eBonusAbility>((*bonus)[k], Element(bonusField, k));
            }
            units.push_back(unit);
        }
    }
    const auto owned = [&units](eUnitName name) {
        return std::any_of(units.begin(), units.end(), [name](const Unit& u) { return u.name == name; });
    };

    struct Skill {
        eSkillName name;
        std::int32_t level;
    };
    std::vector<Skill> skills;
    if (const Json* list = Find(player, "skills")) {
        const std::string field = Member(path, "skills");
        Array(*list, field, std::numeric_limits<std::size_t>::max());
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string at = Element(field, i);
            const Json& entry = (*list)[i];
            OnlyFields(entry, at, {"name", "level"});
            const Json* name = Find(entry, "name");
            if (name == nullptr) Fail(Member(at, "name"), "missing");
            Skill skill{Name<eSkillName>(*name, Member(at, "name")), 1};
            if (skill.name == eSkillName::NONE) Fail(Member(at, "name"), "NONE is not a skill");
            RequireSkillRow(skill.name, Member(at, "name"));
            for (const Skill& other : skills)
                if (other.name == skill.name) Fail(Member(at, "name"), "the skill is listed twice");
            if (const Json* level = Find(entry, "level"))
                skill.level =
                    static_cast<std::int32_t>(Whole(*level, Member(at, "level"), 1, SaveFormat::MAX_LEVEL));
            skills.push_back(skill);
        }
    }
    const auto ownedSkill = [&skills](eSkillName name) {
        return std::any_of(skills.begin(), skills.end(), [name](const Skill& s) { return s.name == name; });
    };

    // Starts full of NONE, so a short list fills the first positions and leaves the rest empty.
    std::vector<eUnitName> party(DefineClass::MAX_PARTYUNIT_NUM, eUnitName::NONE);
    if (const Json* list = Find(player, "party")) {
        const std::string field = Member(path, "party");
        Array(*list, field, DefineClass::MAX_PARTYUNIT_NUM);
        for (std::size_t i = 0; i < list->size(); ++i) {
            const eUnitName name = Name<eUnitName>((*list)[i], Element(field, i));
            // Has to come before the repeat check, since the list is full of NONE and would always
            // match. Positions are kept: a NONE between two units leaves a gap and does not move
            // the second one up.
            if (name == eUnitName::NONE) continue;
            if (!owned(name))
                Fail(Element(field, i), std::string(EnumName(name)) + " is not among the units");
            if (std::find(party.begin(), party.end(), name) != party.end())
                Fail(Element(field, i), std::string(EnumName(name)) + " is in the party twice");
            party[i] = name;
        }
    }
    std::vector<eSkillName> selected(DefineClass::MAX_BTNSKILL_NUM, eSkillName::NONE);
    if (const Json* list = Find(player, "selectedSkills")) {
        const std::string field = Member(path, "selectedSkills");
        Array(*list, field, DefineClass::MAX_BTNSKILL_NUM);
        for (std::size_t i = 0; i < list->size(); ++i) {
            const eSkillName name = Name<eSkillName>((*list)[i], Element(field, i));
            if (name == eSkillName::NONE) continue;
            if (!ownedSkill(name))
                Fail(Element(field, i), std::string(EnumName(name)) + " is not among the skills");
            if (std::find(selected.begin(), selected.end(), name) != selected.end())
                Fail(Element(field, i), std::string(EnumName(name)) + " is selected twice");
            selected[i] = name;
        }
    }

    std::int32_t base = 1;
    if (const Json* value = Find(player, "baseLev"))
        base = static_cast<std::int32_t>(Whole(*value, Member(path, "baseLev"), 1, UserMain::MAX_BASE_LEV));
    std::int32_t recharge = 1;
    if (const Json* value = Find(player, "rechargeLev"))
        recharge = static_cast<std::int32_t>(
            Whole(*value, Member(path, "rechargeLev"), 1, UserMain::MAX_RECHARGE_LEV));
    std::int64_t jewels = 0;
    if (const Json* value = Find(player, "jewels"))
        jewels = Whole(*value, Member(path, "jewels"), 0, std::numeric_limits<std::int64_t>::max());
    std::int64_t coins = 0;
    if (const Json* value = Find(player, "coins"))
        coins = Whole(*value, Member(path, "coins"), 0, std::numeric_limits<std::int64_t>::max());
    // A list of fewer than three scores leaves the others at 0.
    std::array<std::int32_t, 3> best{0, 0, 0};
    if (const Json* list = Find(player, "bestScore")) {
        const std::string field = Member(path, "bestScore");
        Array(*list, field, best.size());
        for (std::size_t i = 0; i < list->size(); ++i)
            best[i] = static_cast<std::int32_t>(
                Whole((*list)[i], Element(field, i), 0, std::numeric_limits<std::int32_t>::max()));
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> stars;
    if (const Json* object = Find(player, "stars")) {
        const std::string field = Member(path, "stars");
        if (!object->is_object())
            Fail(field, "expected an object of stage keys, got " + ValueForm::Describe(*object));
        for (const auto& [key, value] : object->items()) {
            const std::optional<std::int32_t> starKey = ValueForm::IntFromText(key);
            // The difficulty sits above the low 12 bits: 4161 >> 12 is 1 and 8257 >> 12 is 2. Text
            // that is no number gives 0, which the range check refuses.
            const std::int32_t difficulty = starKey ? *starKey >> 12 : 0;
            // Turning the number back into text admits only its plain spelling, so "04161" is
            // refused and no stage can be given under two spellings.
            if (!starKey || std::to_string(*starKey) != key || difficulty < 1 || difficulty > 3)
                Fail(Member(field, key),
                     "not a stage key (stage index + (difficulty - 1) x 4096, e.g. 4161)");
            stars.emplace_back(*starKey, static_cast<std::int32_t>(
                                             Whole(value, Member(field, key), 0, SaveFormat::MAX_STARS)));
        }
    }

    attach();
    auto& record = UserMain::Instance().m_Record;
    for (const Unit& unit : units) {
        record.m_DicUnitData.Add(unit.name, UnitData(unit.name, unit.level, unit.slots));
        record.m_UnlockUnitList.push_back(unit.name);
    }
    for (const Skill& skill : skills) {
        record.m_DicSkillData.Add(skill.name, SkillData(skill.name, skill.level));
        record.m_UnlockSkillList.push_back(skill.name);
    }
    record.m_partyUnitInfoList = party;
    record.m_selectedSkillInfoList = selected;
    record.m_nBaseLev = base;
    record.m_nRechargeLev = recharge;
    record.m_PlayerPoint[static_cast<std::size_t>(EnumToInt(ePointType::JEWEL))] = jewels;
    record.m_PlayerPoint[static_cast<std::size_t>(EnumToInt(ePointType::COIN))] = coins;
    record.m_nBestScore = best;
    // Stars are kept under the full key, a count of 0 included, but only a count above 0 moves the
    // progress of its difficulty. The maximum makes the order of the keys irrelevant.
    for (const auto& [key, count] : stars) {
        record.m_DicStageStarNumData.GetOrAdd(key) = count;
        const std::size_t slot = static_cast<std::size_t>((key >> 12) - 1);
        // Takes the difficulty back out of the key: 8257 gives slot 1 and 8257 - 4096 = 4161, the
        // same stage index that key 4161 gives in slot 0.
        const std::int32_t stageIndex = key - static_cast<std::int32_t>(slot) * 4096;
        if (count > 0) record.m_nStageIndex[slot] = std::max(record.m_nStageIndex[slot], stageIndex);
    }
}
