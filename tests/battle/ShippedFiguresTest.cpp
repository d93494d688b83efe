// The figures a player feels, pinned on the shipped tables (resources/JsonData), not on the fixture:
// a changed row or formula fails here. Each expected figure is worked out by hand from today's rows,
// with the arithmetic beside it; a deliberate rebalance updates these figures in the same commit.
//
// Rows used (UnitTableData: baseHp, hpIncLv, baseAtk, atkIncLv, cost, cooltime):
//   ARCHER 55, 6, 11, 1, 10, 3.5    PEASANT 60, 6, 8, 1, 6, 2    SKELETONPAWN 50, 5, 6, 1
// A unit of level L has hp = baseHp + (L - 1) x hpIncLv and atk = baseAtk + (L - 1) x atkIncLv.
// RechargeTableData (Time, MaxEnergy, LvUpCost): 1: 0.8, 40, -   2: 0.6, 60, 20   3: 0.45, 80, 40
//   4: 0.32, 100, 60. A battle runs at time scale 1.1 and 30 frames a second: 1.1 / 30 s a frame.
// SkillTableData (Value1, Value1IncLv): WHIRLWIND 60, 12; SNOWSTORM 40, 10; GIANTIZER 30, 1.5 (percent
//   of attack); CONTAMINATION 20, 5; LIGHTNING 80, 16. Level L gives Value1 + (L - 1) x Value1IncLv.
// BonusAbilityTableData (value3): ATK_UP_3 20 %, HP_UP_1 8 %, DEC_ENERGY_COST 2, DEC_COOLDOWN_1 10 %,
//   HP_DRAIN_2 10 %, BOMB 150 % (radius value2 2). Raises round up.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "battle/SimInputRunner.h"
#include "battle/SimScenario.h"
#include "data/TableDataManager.h"
#include "progress/TestUserDataManager.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

using Json = nlohmann::ordered_json;

class ShippedFiguresTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        TableDataManager::releaseTableData();
        TestUserDataManager loader;
        loader.testMode = true;
        loader.Awake(false);
    }

    // Story world 1 stage `stage` (NORMAL) with one unit kind and an optional skill; its report lines.
    std::vector<Json> Play(const Json& unit, const Json& inputs, double seconds, int stage = 1,
                           const Json& skill = nullptr) {
        // Every battle after the first in a test gets a fresh engine, as a new lanehold-sim run would.
        if (played_) {
            TearDown();
            SetUp();
        }
        played_ = true;
        Json scenario = Json::parse(R"({"seed": 1, "stage": {"difficulty": "NORMAL", "world": 1}})");
        scenario["stage"]["stage"] = stage;
        scenario["player"]["units"] = Json::array({unit});
        scenario["player"]["party"] = Json::array({unit["name"], "NONE", "NONE", "NONE", "NONE", "NONE"});
        Json stars = Json::object();
        for (int index = 4161; index < 4161 + 11; ++index) stars[std::to_string(index)] = 3;
        scenario["player"]["stars"] = stars;
        if (!skill.is_null()) {
            scenario["player"]["skills"] = Json::array({skill});
            scenario["player"]["selectedSkills"] = Json::array({skill["name"], "NONE"});
        }
        scenario["inputs"] = inputs;
        scenario["maxSeconds"] = seconds;
        std::ostringstream out;
        SimInputRunner::Run(SimScenario::Parse(scenario, "figures.json"), out);
        std::vector<Json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }
    bool played_ = false;

    static std::vector<Json> Of(const std::vector<Json>& lines, const std::string& ev) {
        std::vector<Json> found;
        for (const Json& line : lines)
            if (line["ev"] == ev) found.push_back(line);
        return found;
    }
    static Json SpawnOf(const std::vector<Json>& lines, const std::string& unit) {
        for (const Json& line : Of(lines, "spawn"))
            if (line["unit"] == unit) return line;
        ADD_FAILURE() << "no " << unit << " came";
        return Json::object();
    }
    // Damage to units of the other side than `team`, from frame `from` on.
    static std::vector<Json> DamageToFoes(const std::vector<Json>& lines, std::uint64_t from = 0) {
        std::map<int, std::string> teams;
        for (const Json& spawn : Of(lines, "spawn")) teams[spawn["id"]] = spawn["team"];
        std::vector<Json> found;
        for (const Json& line : Of(lines, "damage"))
            if (line["target"].is_number() && teams[line["target"]] == "ENEMY" && line["f"] >= from)
                found.push_back(line);
        return found;
    }
    static std::uint64_t FirstAccepted(const std::vector<Json>& lines, const std::string& action) {
        for (const Json& line : Of(lines, "input"))
            if (line["do"] == action && line["ok"] == true) return line["f"];
        ADD_FAILURE() << "no " << action << " was accepted";
        return 0;
    }
};

TEST_F(ShippedFiguresTest, AnArchersArrowsOnAPawn) {
    const std::vector<Json> lines = Play(Json{{"name", "ARCHER"}, {"level", 5}},
                                         Json::parse(R"([{"at": 0.5, "do": "summon", "slot": 0}])"), 30);
    // ARCHER 5: hp 55 + 4 x 6 = 79, atk 11 + 4 x 1 = 15. The stage's first pawn is of level 1: 50 and 6.
    const Json archer = SpawnOf(lines, "ARCHER");
    EXPECT_EQ(archer["hp"], 79);
    EXPECT_EQ(archer["atk"], 15);
    const Json pawn = SpawnOf(lines, "SKELETONPAWN");
    EXPECT_EQ(pawn["hp"], 50);
    EXPECT_EQ(pawn["atk"], 6);
    // Four arrows of 15 fell it: 50 - 15 = 35, 20, 5, then 0.
    std::vector<int> hp;
    for (const Json& hit : DamageToFoes(lines))
        if (hit["target"] == pawn["id"]) {
            EXPECT_EQ(hit["amount"], 15);
            hp.push_back(hit["hp"]);
        }
    EXPECT_EQ(hp, (std::vector<int>{35, 20, 5, 0}));
}

// One energy point every ceil(Time / (1.1 / 30 s)) frames: ceil(21.82) = 22 at level 1, ceil(16.36) = 17
// at 2, ceil(12.27) = 13 at 3, ceil(8.73) = 9 at 4. Each recharge step costs its level's LvUpCost
// (20, 40, 60) and raises the cap to 60, 80, 100.
TEST_F(ShippedFiguresTest, EnergyPerRechargeLevelAndTheThreeSteps) {
    Json inputs = Json::array();
    for (int at = 5; at <= 140; at += 2) inputs.push_back(Json{{"at", at}, {"do", "recharge"}});
    const std::vector<Json> lines = Play(Json{{"name", "GUARD"}, {"level", 30}}, inputs, 150);
    // Per cap, how often each gap between two single points in a row was seen.
    std::map<int, std::map<std::uint64_t, int>> gaps;
    std::vector<std::pair<int, int>> steps;  // (energy paid, new cap)
    const std::vector<Json> energy = Of(lines, "energy");
    for (std::size_t i = 1; i < energy.size(); ++i) {
        const Json& before = energy[i - 1];
        const Json& now = energy[i];
        if (now["max"] != before["max"])
            steps.emplace_back(before["energy"].get<int>() - now["energy"].get<int>(), now["max"].get<int>());
        else if (now["energy"] == before["energy"].get<int>() + 1)
            ++gaps[now["max"]][now["f"].get<std::uint64_t>() - before["f"].get<std::uint64_t>()];
    }
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{20, 60}, {40, 80}, {60, 100}}));
    const std::map<int, std::uint64_t> framesPerPoint{{40, 22}, {60, 17}, {80, 13}, {100, 9}};
    for (const auto& [cap, expected] : framesPerPoint) {
        SCOPED_TRACE(cap);
        const auto& seen = gaps[cap];
        const auto most = std::max_element(seen.begin(), seen.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        ASSERT_NE(most, seen.end());
        EXPECT_EQ(most->first, expected);
        EXPECT_GE(most->second, 8);
    }
}

struct SkillCase {
    const char* name;
    int level;
    int figure;  // the skill's hit on each foe it strikes, or the giantized attack
};

class ShippedSkillTest : public ShippedFiguresTest, public ::testing::WithParamInterface<SkillCase> {};

// The skill is used 50 s in (every cool-down has run out) on the pawns that a level-10 peasant holds.
TEST_P(ShippedSkillTest, EachSkillsFigureAtTwoLevels) {
    const SkillCase& c = GetParam();
    const std::vector<Json> lines =
        Play(Json{{"name", "PEASANT"}, {"level", 10}},
             Json::parse(R"([{"at": 20, "do": "summon", "slot": 0}, {"at": 50, "do": "skill", "slot": 0}])"),
             60, 1, Json{{"name", c.name}, {"level", c.level}});
    const std::uint64_t used = FirstAccepted(lines, "skill");
    std::vector<int> amounts;
    for (const Json& hit : DamageToFoes(lines, used)) amounts.push_back(hit["amount"]);
    ASSERT_FALSE(amounts.empty());
    if (std::string(c.name) == "GIANTIZER") {
        // The giant peasant's own blows: PEASANT 10 has atk 8 + 9 = 17.
        EXPECT_EQ(*std::max_element(amounts.begin(), amounts.end()), c.figure);
        return;
    }
    EXPECT_NE(std::find(amounts.begin(), amounts.end(), c.figure), amounts.end())
        << ::testing::PrintToString(amounts);
    // Nothing but the peasant's 17 and the skill's figure.
    for (int amount : amounts) EXPECT_TRUE(amount == c.figure || amount == 17) << amount;
}

INSTANTIATE_TEST_SUITE_P(
    Skills, ShippedSkillTest,
    ::testing::Values(SkillCase{"WHIRLWIND", 1, 60},      // 60
                      SkillCase{"WHIRLWIND", 5, 108},     // 60 + 4 x 12
                      SkillCase{"SNOWSTORM", 1, 40},      // 40
                      SkillCase{"SNOWSTORM", 5, 80},      // 40 + 4 x 10
                      SkillCase{"GIANTIZER", 1, 23},      // 17 + ceil(17 x 30 %) = 17 + ceil(5.1)
                      SkillCase{"GIANTIZER", 5, 24},      // 17 + ceil(17 x 36 %) = 17 + ceil(6.12)
                      SkillCase{"CONTAMINATION", 1, 20},  // 20 a tick
                      SkillCase{"CONTAMINATION", 5, 40},  // 20 + 4 x 5
                      SkillCase{"LIGHTNING", 1, 80},      // 80
                      SkillCase{"LIGHTNING", 5, 144}),    // 80 + 4 x 16
    [](const auto& info) { return std::string(info.param.name) + std::to_string(info.param.level); });

TEST_F(ShippedFiguresTest, StatCostAndCoolDownBonuses) {
    const Json summon = Json::parse(R"([{"at": 1, "do": "summon", "slot": 0}])");
    // ARCHER 30: atk 11 + 29 = 40, hp 55 + 29 x 6 = 229.
    EXPECT_EQ(SpawnOf(Play({{"name", "ARCHER"}, {"level", 30}, {"bonus", {"ATK_UP_3", "NONE", "NONE"}}},
                           summon, 10),
                      "ARCHER")["atk"],
              48);  // 40 + ceil(40 x 20 %) = 40 + 8
    EXPECT_EQ(
        SpawnOf(Play({{"name", "ARCHER"}, {"level", 30}, {"bonus", {"HP_UP_1", "NONE", "NONE"}}}, summon, 10),
                "ARCHER")["hp"],
        248);  // 229 + ceil(229 x 8 %) = 229 + ceil(18.32)

    // PEASANT costs 6, 2 less with DEC_ENERGY_COST: the summon takes 6, or 4, from the gauge.
    for (const bool cheaper : {false, true}) {
        const Json bonus = {cheaper ? "DEC_ENERGY_COST" : "NONE", "NONE", "NONE"};
        const std::vector<Json> lines =
            Play({{"name", "PEASANT"}, {"level", 30}, {"bonus", bonus}}, summon, 10);
        const std::uint64_t at = FirstAccepted(lines, "summon");
        int before = -1;
        int after = -1;
        for (const Json& line : Of(lines, "energy")) {
            if (line["f"] < at) before = line["energy"];
            if (line["f"] == at && after < 0) after = line["energy"];
        }
        EXPECT_EQ(before - after, cheaper ? 4 : 6) << cheaper;
    }

    // PEASANT's cool-down of 2 s is 1.8 s with DEC_COOLDOWN_1 (2 x (1 - 10 %)): a second summon 1.9 s
    // after the first is taken only with it.
    for (const bool faster : {false, true}) {
        const Json bonus = {faster ? "DEC_COOLDOWN_1" : "NONE", "NONE", "NONE"};
        const std::vector<Json> lines = Play(
            {{"name", "PEASANT"}, {"level", 30}, {"bonus", bonus}},
            Json::parse(R"([{"at": 5, "do": "summon", "slot": 0}, {"at": 6.9, "do": "summon", "slot": 0}])"),
            15);
        int accepted = 0;
        for (const Json& line : Of(lines, "input")) accepted += line["do"] == "summon" && line["ok"] == true;
        EXPECT_EQ(accepted, faster ? 2 : 1) << faster;
    }
}

// PEASANT 30 (atk 8 + 29 = 37) with HP_DRAIN_2 heals ceil(37 x 10 %) = ceil(3.7) = 4 a blow that lands
// on a unit, never more.
TEST_F(ShippedFiguresTest, DrainHealsItsShareOfEachBlow) {
    const std::vector<Json> lines =
        Play({{"name", "PEASANT"}, {"level", 30}, {"bonus", {"HP_DRAIN_2", "NONE", "NONE"}}},
             Json::parse(R"([{"at": 1, "do": "summon", "slot": 0}])"), 60);
    const int peasant = SpawnOf(lines, "PEASANT")["id"];
    std::vector<int> heals;
    for (const Json& heal : Of(lines, "heal"))
        if (heal["target"] == peasant) heals.push_back(heal["amount"]);
    ASSERT_FALSE(heals.empty());
    EXPECT_EQ(*std::max_element(heals.begin(), heals.end()), 4);
    EXPECT_EQ(DamageToFoes(lines).front()["amount"], 37);
}

// PEASANT 10 (atk 8 + 9 = 17) with BOMB falls on stage 12 and blasts ceil(17 x 150 %) = ceil(25.5) = 26
// into every foe within 2.
TEST_F(ShippedFiguresTest, ABombBlastsOneAndAHalfTimesTheAttack) {
    const std::vector<Json> lines =
        Play({{"name", "PEASANT"}, {"level", 10}, {"bonus", {"BOMB", "NONE", "NONE"}}},
             Json::parse(R"([{"at": 1, "do": "summon", "slot": 0}])"), 60, 12);
    const Json peasant = SpawnOf(lines, "PEASANT");
    EXPECT_EQ(peasant["atk"], 17);
    std::uint64_t died = 0;
    for (const Json& line : Of(lines, "death"))
        if (line["id"] == peasant["id"]) died = line["f"];
    ASSERT_GT(died, 0u) << "the peasant never fell";
    int blasts = 0;
    for (const Json& hit : DamageToFoes(lines, died)) blasts += hit["amount"] == 26;
    EXPECT_GE(blasts, 1);
}

}  // namespace
}  // namespace battletest
