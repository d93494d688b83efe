#pragma once
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enums.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "progress/UnitData.h"

// The developer's test set-up: a battle started directly, without title and lobby, with a chosen stage
// and a chosen army. The test player lives only in memory: UserMain is attached to this object's own
// memory store, so nothing of it reaches the save, and it is dropped with this object.
class TestUserDataManager {
  public:
    using Json = nlohmann::ordered_json;

    // ---- Settings of the component ----
    bool testMode = false;
    eLanguage testLanguage = eLanguage::MAX;  // MAX: English
    eDungeonType dungenoType = eDungeonType::NORMAL;
    std::int32_t worldNum = 1;
    std::int32_t stageNum = 1;
    std::array<eUnitName, 6> unitName{eUnitName::NONE, eUnitName::NONE, eUnitName::NONE,
                                      eUnitName::NONE, eUnitName::NONE, eUnitName::NONE};
    std::array<std::int32_t, 6> unitLev{1, 1, 1, 1, 1, 1};
    std::array<eSkillName, 2> skillName{eSkillName::NONE, eSkillName::NONE};
    std::array<std::int32_t, 2> skillLev{1, 1};
    UnitData::Slots bonusAbility_0{};
    UnitData::Slots bonusAbility_1{};
    UnitData::Slots bonusAbility_2{};
    UnitData::Slots bonusAbility_3{};
    UnitData::Slots bonusAbility_4{};
    UnitData::Slots bonusAbility_5{};
    std::int32_t baseLev = 1;
    std::int32_t rechargeLev = 1;

    TestUserDataManager() = default;
    // Drops the test player with its store.
    ~TestUserDataManager();
    TestUserDataManager(const TestUserDataManager&) = delete;
    TestUserDataManager& operator=(const TestUserDataManager&) = delete;

    // The component's start. Does nothing, answering false, unless testMode is on and no main (lobby)
    // controller exists; otherwise loads every table the title loads (through the same loader), the
    // texts, selects the stage and builds the test player from the settings above.
    bool Awake(bool mainControllerExists);

    // The test player of the settings: each party slot that names a unit becomes an owned unit of that
    // level and slots, each skill slot an owned skill; base and recharge levels as set.
    void buildTestPlayer();

    // A player from a lanehold-sim scenario's "player" object: "units" ({"name", "level", "bonus"}),
    // "party", "skills" ({"name", "level"}), "selectedSkills", "baseLev", "rechargeLev", "stars",
    // "jewels", "coins", "bestScore". Missing fields take a new player's values. An unknown field, a bad
    // name or a value out of range throws TestPlayerError naming the field; the player is then not built.
    // The highest cleared stage of each difficulty follows from the stars.
    void buildPlayer(const Json& player, std::string_view path = "player");

    engine::MemoryKeyValueStore& store() { return m_Store; }

  private:
    void attach();

    engine::MemoryKeyValueStore m_Store;
    bool m_bAttached = false;
};
