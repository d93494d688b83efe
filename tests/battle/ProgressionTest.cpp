/*
 * Plays simulated careers through Progression::Run and checks both what it returns and the JSON
 * lines it writes, one per battle and a closing summary. A second group feeds hand-built careers
 * to Progression::CurveFaults, changing one thing at a time, so the bounds are tested without
 * playing a battle. The last group joins the two: freshly played careers, then the recorded ones
 * in NormalCurve.json, must give no fault. The recorded ones count only while the table
 * fingerprint matches and replayed opening stages give the same clear levels. The played careers
 * need the table data that ProgressionTest::SetUp loads.
 */
#include "battle/Progression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/TableDataManager.h"
#include "progress/TestUserDataManager.h"
#include "progress/UserMain.h"
#include "tests/battle/BattleFixture.h"

namespace {

using Json = nlohmann::ordered_json;

class ProgressionTest : public battletest::BattleTest {
  protected:
    // The base set-up runs first and the table data is released after it, so that the careers play
    // on what this loader brings in and not on rows the base fixture left behind.
    void SetUp() override {
        BattleTest::SetUp();
        TableDataManager::releaseTableData();
        TestUserDataManager loader;
        loader.testMode = true;
        loader.Awake(false);
    }

    // The first `stages` NORMAL stages, nothing of HARD.
    static Progression::Options Short(Progression::Strategy strategy, int stages) {
        // Nothing here sets a seed, so two calls with the same arguments describe the same career.
        // The determinism test and the comparison with the recorded seed 1 careers both rest on
        // that.
        Progression::Options options;
        options.strategy = strategy;
        options.normalStages = stages;
        options.hardStages = 0;
        options.maxBattles = 200;
        return options;
    }

    // Each line must be a whole JSON document by itself: parse throws on a blank or cut-off line,
    // which fails the test. The newline that ends the text adds no empty entry, so the size of the
    // result is the number of lines written.
    static std::vector<Json> Lines(const std::string& text) {
        std::vector<Json> lines;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) lines.push_back(Json::parse(line));
        return lines;
    }
};

TEST_F(ProgressionTest, ANewPlayerClearsTheFirstStagesAndEveryBattleIsOneLine) {
    std::ostringstream out;
    const Progression::Summary summary = Progression::Run(Short(Progression::Strategy::Cheapest, 4), &out);
    EXPECT_EQ(summary.firstClears, 4);
    EXPECT_FALSE(summary.deadEnd);
    // The three kinds of battle must not overlap or leave a battle out. With HARD switched off,
    // the last battle is also the one that ends NORMAL, hence the equality below.
    EXPECT_EQ(summary.battles, summary.firstClears + summary.retries + summary.replays);
    EXPECT_EQ(summary.battlesToNormalEnd, summary.battles);
    ASSERT_EQ(summary.clearLevels.size(), 4u);

    const std::vector<Json> lines = Lines(out.str());
    // Four clears without a loss or a replay would give five lines, the fifth being the summary.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(summary.battles) + 1);
    // First-start data: the peasant, the whirlwind, 200 coins, base and recharge at 1.
    const Json& first = lines.front();
    EXPECT_EQ(first["difficulty"], "NORMAL");
    EXPECT_EQ(first["world"], 1);
    EXPECT_EQ(first["stage"], 1);
    // ordered_json compares objects with their keys in order, so this also fails if name and level
    // are written the other way round.
    EXPECT_EQ(first["party"], Json::parse(R"([{"name": "PEASANT", "level": 1}])"));
    EXPECT_EQ(first["skills"], Json::parse(R"([{"name": "WHIRLWIND", "level": 1}])"));
    EXPECT_EQ(first["coinsBefore"], 200);
    EXPECT_EQ(first["baseLev"], 1);
    EXPECT_EQ(first["rechargeLev"], 1);
    // The last new stage that was won. Starting at 0 means the first new battle can be stage 1 at
    // most.
    int stage = 0;
    // The bound leaves out the last line, which is the summary and not a battle. Adding to i
    // instead of subtracting from size() keeps the unsigned arithmetic from wrapping.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const Json& line = lines[i];
        EXPECT_EQ(line["battle"], static_cast<int>(i) + 1);
        // A win pays; a loss pays nothing; what is left after spending starts the next battle.
        if (line["result"] == "WIN") {
            EXPECT_GT(line["coinsAfter"].get<std::int64_t>(), line["coinsBefore"].get<std::int64_t>());
            EXPECT_GE(line["stars"].get<int>(), 1);
        } else {
            EXPECT_EQ(line["coinsAfter"], line["coinsBefore"]);
            EXPECT_EQ(line["stars"], 0);
        }
        // The next line is compared only if it is a battle too. With 6 lines the battles are at 0
        // to 4, and the comparison runs for i from 0 to 3.
        if (i + 1 < lines.size() - 1) {
            EXPECT_LE(lines[i + 1]["coinsBefore"].get<std::int64_t>(),
                      line["coinsAfter"].get<std::int64_t>());
            EXPECT_LE(lines[i + 1]["jewelsBefore"].get<std::int64_t>(),
                      line["jewelsAfter"].get<std::int64_t>());
        }
        // New stages in order, each one only after the one before it was won.
        if (line["kind"] == "new") {
            // With stage 1 won, a new battle on stage 3 would exceed the limit of 2. A loss leaves
            // the limit where it is.
            EXPECT_GE(line["stage"].get<int>(), stage);
            EXPECT_LE(line["stage"].get<int>(), stage + 1);
            if (line["result"] == "WIN") stage = line["stage"].get<int>();
        }
    }
    EXPECT_EQ(lines.back()["summary"], true);
    EXPECT_EQ(lines.back()["battles"], summary.battles);
    // The record is dropped with the career.
    EXPECT_FALSE(UserMain::Instance().hasStore());
}

TEST_F(ProgressionTest, TheSameSeedAndStrategyGiveTheSameCareer) {
    std::ostringstream first;
    std::ostringstream second;
    // Both runs share one process and one fixture, so anything the first career left behind that
    // changed the second would show up as a difference in the text.
    Progression::Run(Short(Progression::Strategy::Newest, 3), &first);
    Progression::Run(Short(Progression::Strategy::Newest, 3), &second);
    EXPECT_EQ(first.str(), second.str());
}

TEST_F(ProgressionTest, EachStrategyFormsItsOwnParty) {
    // After world 1's first stages: cheapest and newest take the unlocked units in; keep stays with
    // the first six bought.
    for (const Progression::Strategy strategy :
         {Progression::Strategy::Cheapest, Progression::Strategy::Newest, Progression::Strategy::Keep}) {
        std::ostringstream out;
        Progression::Run(Short(strategy, 5), &out);
        const std::vector<Json> lines = Lines(out.str());
        ASSERT_GE(lines.size(), 2u);
        // The last line is the summary, so the last battle is the one before it; the assertion
        // above keeps this index from wrapping.
        const Json& last = lines[lines.size() - 2];
        EXPECT_LE(last["party"].size(), 6u) << Progression::StrategyName(strategy);
        EXPECT_GE(last["party"].size(), 3u) << Progression::StrategyName(strategy);
        if (strategy == Progression::Strategy::Newest) {
            // The unit bought last leads the party.
            EXPECT_NE(last["party"][0]["name"], "PEASANT");
        }
        if (strategy == Progression::Strategy::Keep) {
            EXPECT_EQ(last["party"][0]["name"], "PEASANT");
        }
    }
}

TEST_F(ProgressionTest, CommandRefusesBadOptionsWithOneMessage) {
    // The message is looked for inside the error text and need not be the whole of it, so the
    // usage case can give just the opening words. A refused value returns 1, an unknown option 2.
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"--strategy", "random"}, 1, "--strategy: \"random\" is not a strategy (cheapest, newest or keep)"},
        {{"--seed", "x1"}, 1, "--seed: \"x1\" is not a whole number"},
        {{"--out", "/nonexistent-dir/out.jsonl"}, 1, "--out: /nonexistent-dir/out.jsonl cannot be written"},
        {{"--colour"}, 2, "usage: lanehold-sim progression"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(Progression::Command(c.args, err), c.code) << c.message;
        const std::string text = err.str();
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        // One newline means one line of output: a second message, or a usage text spread over
        // several lines, would fail here.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

TEST(ProgressionStrategy, NamesRoundTrip) {
    for (const Progression::Strategy strategy :
         {Progression::Strategy::Cheapest, Progression::Strategy::Newest, Progression::Strategy::Keep}) {
        // For Cheapest this start value already equals the answer, so there the assertion on the
        // return value carries the check.
        Progression::Strategy read = Progression::Strategy::Cheapest;
        ASSERT_TRUE(Progression::StrategyFromName(Progression::StrategyName(strategy), read));
        EXPECT_EQ(read, strategy);
    }
    // The rejected name is the beginning of a valid one, so prefixes are refused as well. Starting
    // from Keep makes a reset of the output to Cheapest visible.
    Progression::Strategy unchanged = Progression::Strategy::Keep;
    EXPECT_FALSE(Progression::StrategyFromName("cheap", unchanged));
    EXPECT_EQ(unchanged, Progression::Strategy::Keep);
}

}  // namespace

namespace {

// A career whose every figure is inside the bounds, for the cases below to break one at a time.
Progression::Career Within(Progression::Strategy strategy) {
    Progression::Career career;
    career.strategy = strategy;
    Progression::Summary& summary = career.summary;
    // The fields are battles, replays, first clears and clears with two stars or more: 8 of 40 is
    // 20 % replays, 9 of 12 is 75 % with two stars. Five worlds of 40 battles give the 200 below,
    // which two cases move to 149 and 251 to fall out on either side.
    summary.worlds.resize(5, Progression::Summary::World{40, 8, 12, 9});
    summary.battlesToNormalEnd = 200;
    // Sixty levels for five worlds of twelve stages, rising by 0.35 a stage: index 0 is 1.0 for
    // 1-1, index 11 is 4.85 for 1-12, index 59 is 21.65 for 5-12. A stage sits at index (world -
    // 1) * 12 + stage - 1.
    for (int i = 0; i < 60; ++i) summary.clearLevels.push_back(1.0 + i * 0.35);
    return career;
}

// One change to the careers and the exact fault text it must cause; an empty text means that the
// change has to pass. The worlds value is handed to CurveFaults, and the name becomes the last
// part of the test's name.
struct FaultCase {
    std::string name;
    std::function<void(std::vector<Progression::Career>&)> change;
    int worlds;
    std::string fault;
};

class ProgressionCurveFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ProgressionCurveFaults, NamesTheBoundABreaks) {
    // The cases address careers by position, so this order must hold: 0 is cheapest, 1 is newest,
    // 2 is keep.
    std::vector<Progression::Career> careers{Within(Progression::Strategy::Cheapest),
                                             Within(Progression::Strategy::Newest),
                                             Within(Progression::Strategy::Keep)};
    // Without this check, a fault already present in the starting figures could be taken for the
    // effect of the change.
    ASSERT_TRUE(Progression::CurveFaults(careers, 5).empty());
    GetParam().change(careers);
    const std::vector<std::string> faults = Progression::CurveFaults(careers, GetParam().worlds);
    if (GetParam().fault.empty()) {
        // The streamed text is evaluated only on failure, when there is a first element to read.
        EXPECT_TRUE(faults.empty()) << faults.front();
        return;
    }
    // A change must trip one bound and no other, so a new case needs figures that stay within the
    // rest.
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? std::string("none") : faults.back());
    EXPECT_EQ(faults.front(), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressionCurveFaults,
    ::testing::Values(FaultCase{"deadEnd",
                                [](auto& c) {
                                    // The stage in the expected message is the text in stoppedAt,
                                    // so both fields are set together.
                                    c[2].summary.deadEnd = true;
                                    c[2].summary.stoppedAt = "NORMAL 5-12";
                                },
                                5, "keep: a dead end at NORMAL 5-12"},
                      FaultCase{"worldReplays", [](auto& c) { c[0].summary.worlds[2].replays = 17; }, 5,
                                "cheapest: world 3 is 43 % replays"},
                      FaultCase{"replays",
                                [](auto& c) {
                                    // 13 of 40 is 32.5 %, printed as 33, in each world and over
                                    // the whole career. Only the career's bound is broken by it; a
                                    // single world is reported at 17 of 40, which is 42.5 % and
                                    // printed as 43.
                                    for (auto& world : c[1].summary.worlds) world.replays = 13;
                                },
                                5, "newest: 33 % replays"},
                      // Keep is held to the dead end only.
                      FaultCase{"keepMayReplay",
                                [](auto& c) {
                                    // 30 of 40 is 75 % replays, and 90 battles are fewer than the
                                    // 149 that is a fault for cheapest.
                                    for (auto& world : c[2].summary.worlds) world.replays = 30;
                                    c[2].summary.battlesToNormalEnd = 90;
                                },
                                5, ""},
                      FaultCase{"tooFewBattles", [](auto& c) { c[0].summary.battlesToNormalEnd = 149; }, 5,
                                "cheapest: NORMAL 5-12 after 149 battles"},
                      FaultCase{"tooManyBattles", [](auto& c) { c[1].summary.battlesToNormalEnd = 251; }, 5,
                                "newest: NORMAL 5-12 after 251 battles"},
                      // A sample of world 1 does not reach NORMAL 5-12.
                      FaultCase{"battlesOnlyForTheWhole",
                                [](auto& c) { c[0].summary.battlesToNormalEnd = 15; }, 1, ""},
                      FaultCase{"levelStep",
                                [](auto& c) {
                                    // Index 30 is 3-7. Raising it and all later stages leaves a
                                    // single large step: 11.15 at 3-6 to 13.5 at 3-7, which is
                                    // 2.35. The message names no strategy, and keep's levels stay
                                    // as they were.
                                    for (auto* career : {&c[0], &c[1]})
                                        for (std::size_t i = 30; i < 60; ++i)
                                            career->summary.clearLevels[i] += 2.0;
                                },
                                5, "NORMAL 3-7 asks 2.350000 levels more than the stage before"},
                      FaultCase{"opener",
                                [](auto& c) {
                                    // Index 24 is 3-1, normally 9.4, and index 20 is 2-9 at 8.0,
                                    // so 7.9 is just below it. The climb back to 9.75 at 3-2 is
                                    // 1.85 and raises no step fault.
                                    for (auto* career : {&c[0], &c[1]}) career->summary.clearLevels[24] = 7.9;
                                },
                                5, "NORMAL 3-1 asks less than 2-9"},
                      FaultCase{"worldOneTooEasy",
                                [](auto& c) {
                                    // Index 11 is 1-12 and becomes 1.0 + 11 * 0.1 = 2.1, the level
                                    // in the message. The jump to 5.2 at 2-1 lies outside the one
                                    // world judged.
                                    for (auto* career : {&c[0], &c[1]})
                                        for (std::size_t i = 0; i < 12; ++i)
                                            career->summary.clearLevels[i] = 1.0 + i * 0.1;
                                },
                                1, "world 1 asks only level 2.100000"},
                      FaultCase{"stars",
                                [](auto& c) {
                                    // Cheapest has 25 and newest 40 such clears, 65 of 120 or 54
                                    // %. Keep's 45 of 60 are not counted: with them the share
                                    // would be 61 %.
                                    for (auto& world : c[0].summary.worlds) world.twoStarClears = 5;
                                    for (auto& world : c[1].summary.worlds) world.twoStarClears = 8;
                                },
                                5, "54 % of first clears earn 2 stars or more"}),
    [](const auto& info) { return info.param.name; });

// World 1 of NORMAL, played by every strategy; once per test program, as it is the slow part.
const std::vector<Progression::Career>& WorldOneCareers() {
    // A function-local static is filled on the first call and kept until the program ends. The
    // first caller must therefore have the table data loaded, which holds for tests on the
    // ProgressionTest fixture.
    static const std::vector<Progression::Career> careers = [] {
        std::vector<Progression::Career> played;
        for (const Progression::Strategy strategy :
             {Progression::Strategy::Cheapest, Progression::Strategy::Newest, Progression::Strategy::Keep}) {
            Progression::Options options;
            options.strategy = strategy;
            options.normalStages = 12;
            options.hardStages = 0;
            options.maxBattles = 200;
            played.push_back({strategy, Progression::Run(options, nullptr)});
        }
        return played;
    }();
    return careers;
}

// A new player's first world must keep to the curve's bounds. A whole career per strategy is a
// designer's run (lanehold-sim progression); this sample stays within CI's time.
TEST_F(ProgressionTest, WorldOneKeepsToTheCurve) {
    const std::vector<Progression::Career>& careers = WorldOneCareers();
    for (const Progression::Career& career : careers)
        EXPECT_EQ(career.summary.firstClears, 12) << Progression::StrategyName(career.strategy);
    const std::vector<std::string> faults = Progression::CurveFaults(careers, 1);
    // One failure per fault, so a single run lists all the faults found.
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// The same fingerprint as scripts/measure_curve.py: FNV-1a (64 bit) over every table file in name
// order (name, a zero byte, the file, a zero byte).
std::string TablesFingerprint(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // directory_iterator gives no fixed order, and the hash depends on the order, so without the
    // sort the same tables could give different fingerprints.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    std::uint64_t value = 0xCBF29CE484222325ULL;
    const auto mix = [&value](const std::string& bytes) {
        // The cast matters where char is signed: a byte of 0x80 or more would be sign-extended and
        // flip the upper bits of the value. The product wraps at 64 bits, as unsigned arithmetic
        // does.
        for (const char c : bytes) value = (value ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
        // The zero byte marks where a name or a file ends, so that moving bytes from one to the
        // next changes the result. XOR with 0 changes nothing; the multiplication does the work.
        value = (value ^ 0U) * 0x100000001B3ULL;
    };
    for (const auto& file : files) {
        // Binary mode keeps line endings as they are on disk, so the hash covers the file's real
        // bytes.
        std::ifstream in(file, std::ios::binary);
        mix(file.filename().string());
        mix(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    // Sixteen hexadecimal digits and the terminator. The format pads with zeros, which the text
    // comparison with the recorded fingerprint needs.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Fields are read with at(), which throws if a key is absent, so a record of another shape fails
// the test and is not filled with defaults.
Progression::Career CareerFromJson(const Json& json) {
    Progression::Career career;
    EXPECT_TRUE(Progression::StrategyFromName(json.at("strategy").get<std::string>(), career.strategy));
    const Json& s = json.at("summary");
    Progression::Summary& summary = career.summary;
    summary.battles = s.at("battles");
    summary.firstClears = s.at("firstClears");
    summary.retries = s.at("retries");
    summary.replays = s.at("replays");
    summary.battlesToNormalEnd = s.at("battlesToNormalEnd");
    summary.deadEnd = s.at("deadEnd");
    summary.stoppedAt = s.at("stoppedAt");
    summary.hardClears = s.at("hardClears");
    // The braces fill World by position, so this order has to follow the order of its members.
    for (const Json& w : s.at("worlds"))
        summary.worlds.push_back(
            {w.at("battles"), w.at("replays"), w.at("firstClears"), w.at("twoStarClears")});
    summary.clearLevels = s.at("clearLevels").get<std::vector<double>>();
    summary.baseLevelByWorld = s.at("baseLevelByWorld").get<std::vector<int>>();
    summary.rechargeLevelByWorld = s.at("rechargeLevelByWorld").get<std::vector<int>>();
    return career;
}

// The whole of NORMAL. Its careers take minutes under the sanitizer, so scripts/measure_curve.py plays
// them on a Release build and keeps their summaries in tests/battle/NormalCurve.json. This test holds
// that file to the shipped tables (a table changed since: measure again), replays the start of each
// strategy's first career to show the summaries are what this code makes of the tables, and checks the
// curve's bounds on them. A change to the policy or the purchase rules that shows only later is caught
// when the curve is measured again.
TEST_F(ProgressionTest, NormalKeepsToTheCurve) {
    const std::filesystem::path source(LANEHOLD_SOURCE_DIR);
    std::ifstream in(source / "tests" / "battle" / "NormalCurve.json");
    ASSERT_TRUE(in) << "tests/battle/NormalCurve.json is missing: run scripts/measure_curve.py";
    const Json curve = Json::parse(in);
    // Stops here if the tables differ, before any battle is played on them.
    ASSERT_EQ(curve.at("tables").get<std::string>(), TablesFingerprint(source / "resources" / "JsonData"))
        << "resources/JsonData changed since the curve was measured: run scripts/measure_curve.py";

    std::vector<Progression::Career> careers;
    // These pointers refer to elements of careers, so they are gathered in a second loop once it
    // is complete; a later push_back could move the elements and leave the pointers dangling.
    std::vector<const Progression::Career*> firstSeeds;
    for (const Json& json : curve.at("careers")) careers.push_back(CareerFromJson(json));
    for (std::size_t i = 0; i < careers.size(); ++i)
        if (curve.at("careers")[i].at("seed") == 1) firstSeeds.push_back(&careers[i]);
    // World 1 of every strategy, and worlds 1 and 2 of the cheapest and newest careers.
    std::vector<Progression::Career> samples = WorldOneCareers();
    // The samples are a copy of the shared world 1 careers, so adding the two longer ones leaves
    // the shared list as it is.
    for (const Progression::Strategy strategy :
         {Progression::Strategy::Cheapest, Progression::Strategy::Newest})
        samples.push_back(
            {strategy, Progression::Run(Short(strategy, 2 * Progression::kStagesPerWorld), nullptr)});
    for (const Progression::Career& sample : samples) {
        // Looks up the recorded seed 1 career of the sample's strategy; the assertion below comes
        // before the iterator is dereferenced.
        const auto cached = std::find_if(firstSeeds.begin(), firstSeeds.end(), [&sample](const auto* career) {
            return career->strategy == sample.strategy;
        });
        ASSERT_NE(cached, firstSeeds.end()) << Progression::StrategyName(sample.strategy);
        const std::vector<double>& levels = (*cached)->summary.clearLevels;
        // The recorded career may be longer than the sample but not shorter, or the loop would
        // read past its end. A played level of 3.47 is rounded to 3.5 before it is compared.
        ASSERT_GE(levels.size(), sample.summary.clearLevels.size());
        // The summary line keeps levels to a tenth.
        for (std::size_t i = 0; i < sample.summary.clearLevels.size(); ++i)
            EXPECT_DOUBLE_EQ(levels[i], std::round(sample.summary.clearLevels[i] * 10.0) / 10.0)
                << Progression::StrategyName(sample.strategy) << " " << i / Progression::kStagesPerWorld + 1
                << "-" << i % Progression::kStagesPerWorld + 1
                << ": the measured curve is not what this code plays; run scripts/measure_curve.py";
    }
    EXPECT_EQ(careers.size(), 9U);
    const std::vector<std::string> faults = Progression::CurveFaults(careers, Progression::kWorlds);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

}  // namespace
