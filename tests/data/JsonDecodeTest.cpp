/*
 * Checks the JSON readers in JsonDecode, which fall into two groups. The lenient ones return a
 * fallback for missing or unusable values, and apart from toInt they write a log line naming the
 * key. The strict ones, toEnumBAArr, toDic and toList, throw a DataError that carries the key. The
 * fixture collects log lines in `lines`, so a test can check both the value returned and whether
 * anything was logged.
 */
#include "data/JsonDecode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataError.h"
#include "engine/core/Log.h"

namespace {

using Json = nlohmann::ordered_json;
using BA = eBonusAbility;

class JsonDecodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset comes first, since it would otherwise undo the settings made in the next two
        // lines.
        engine::Log::ResetForTests();
        engine::Log::SetEnabled(true);
        // The sink holds `this`, so it must not outlive the fixture object.
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    // Drops the sink while `lines` still exists.
    void TearDown() override { engine::Log::ResetForTests(); }

    std::vector<std::string> lines;
};

}  // namespace

TEST_F(JsonDecodeTest, ToIntFallsBackToZeroSilently) {
    const Json data = Json::parse(R"({"a": 7, "b": "8", "c": 2.5, "d": "x", "e": null})");
    EXPECT_EQ(JsonDecode::toInt("a", data), 7);
    // Text that holds a number is converted, and 2.5 below loses its fraction. Unreadable text,
    // null and a missing key give 0.
    EXPECT_EQ(JsonDecode::toInt("b", data), 8);
    EXPECT_EQ(JsonDecode::toInt("c", data), 2);
    EXPECT_EQ(JsonDecode::toInt("d", data), 0);
    EXPECT_EQ(JsonDecode::toInt("e", data), 0);
    EXPECT_EQ(JsonDecode::toInt("missing", data), 0);
    // Data that isn't an object at all is treated like a missing key.
    EXPECT_EQ(JsonDecode::toInt("a", Json::array()), 0);
    EXPECT_TRUE(lines.empty());
}

TEST_F(JsonDecodeTest, FallbacksWriteTheirLogLine) {
    const Json data =
        Json::parse(R"({"flag": "True", "bad": "maybe", "name": "x", "unit": "MUMMY", "skill": 3})");
    EXPECT_TRUE(JsonDecode::toBool("flag", data));
    EXPECT_TRUE(lines.empty());

    EXPECT_FALSE(JsonDecode::toBool("bad", data));
    EXPECT_FALSE(JsonDecode::toBool("nope", data));
    EXPECT_EQ(JsonDecode::toString("nope", data), "");
    EXPECT_EQ(JsonDecode::toEnumUnit("name", data), eUnitName::NONE);
    // A number is not accepted for an enum, even though 3 might be a declared value: names are
    // required.
    EXPECT_EQ(JsonDecode::toEnumSkill("skill", data), eSkillName::NONE);
    EXPECT_EQ(JsonDecode::toEnumBA("nope", data), BA::NONE);
    // Order matters here, one line per failed call. The three enum readers share the label
    // "toEnum", so the key is what tells their lines apart.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"toBool Key == bad", "toBool Key == nope", "toString Key == nope",
                                        "toEnum Key == name", "toEnum Key == skill", "toEnum Key == nope"}));

    // Cleared so that the final check covers just the two successful reads after it.
    lines.clear();
    EXPECT_EQ(JsonDecode::toString("name", data), "x");
    EXPECT_EQ(JsonDecode::toEnumUnit("unit", data), eUnitName::MUMMY);
    EXPECT_TRUE(lines.empty());
}

TEST_F(JsonDecodeTest, WorksOnUnorderedJsonToo) {
    // The readers accept both JSON types of the library, the one that keeps key order and the one
    // that sorts.
    const nlohmann::json data = nlohmann::json::parse(R"({"UnitLv": "3", "UnitName": "GUARD"})");
    EXPECT_EQ(JsonDecode::toInt("UnitLv", data), 3);
    EXPECT_EQ(JsonDecode::toEnumUnit("UnitName", data), eUnitName::GUARD);
}

TEST_F(JsonDecodeTest, ToBoolArrForms) {
    const Json data =
        Json::parse(R"({"zero": 0, "one": 1, "arr": [true, 0, "False", "TRUE"], "bad": [1, "x"]})");
    // A single value fills the first of three slots and leaves the others false. An array keeps
    // its own length, and its items may be booleans, numbers or text.
    EXPECT_EQ(JsonDecode::toBoolArr("zero", data), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(JsonDecode::toBoolArr("one", data), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(JsonDecode::toBoolArr("arr", data), (std::vector<bool>{true, false, false, true}));
    EXPECT_TRUE(lines.empty());
    // An unusable item becomes false and its neighbours keep their values. The log line names the
    // key and not the item.
    EXPECT_EQ(JsonDecode::toBoolArr("bad", data), (std::vector<bool>{true, false}));
    EXPECT_EQ(JsonDecode::toBoolArr("missing", data), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(lines, (std::vector<std::string>{"toBool Key == bad", "toBool Key == missing"}));
}

TEST_F(JsonDecodeTest, ToEnumBAArrForms) {
    const Json data =
        Json::parse(R"({"none": "NONE", "one": "BOMB", "three": ["ATK_UP_1", "NONE", "SHOCK_2"]})");
    EXPECT_EQ(JsonDecode::toEnumBAArr("none", data), (std::array{BA::NONE, BA::NONE, BA::NONE}));
    // A single name goes into the first slot and the other two become NONE.
    EXPECT_EQ(JsonDecode::toEnumBAArr("one", data), (std::array{BA::BOMB, BA::NONE, BA::NONE}));
    EXPECT_EQ(JsonDecode::toEnumBAArr("three", data), (std::array{BA::ATK_UP_1, BA::NONE, BA::SHOCK_2}));
}

// This reader has no fallback: a wrong number of items, a wrong type, a missing key and an unknown
// name all throw. The message begins with the key because file and row aren't known at this level.
TEST_F(JsonDecodeTest, ToEnumBAArrRefusesOtherShapes) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"BonusAbility": ["NONE", "NONE"]})",
         R"(key "BonusAbility": expected one eBonusAbility name or an array of three, got an array)"},
        {R"({"BonusAbility": 3})",
         R"(key "BonusAbility": expected one eBonusAbility name or an array of three, got 3)"},
        {R"({})", R"(key "BonusAbility": expected one eBonusAbility name or an array of three, missing)"},
        {R"({"BonusAbility": ["NONE", "HEAL", "NONE"]})",
         R"(key "BonusAbility": "HEAL" is not a name of eBonusAbility)"},
        {R"({"BonusAbility": "bomb"})", R"(key "BonusAbility": "bomb" is not a name of eBonusAbility)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            // Parsing happens inside the try block, but a JSON syntax error is not a DataError and
            // would fail the test instead of being compared.
            JsonDecode::toEnumBAArr("BonusAbility", Json::parse(c.json));
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.key(), "BonusAbility");
        }
    }
}

TEST_F(JsonDecodeTest, ToDicAndToListNeedTheirShape) {
    const Json data = Json::parse(R"({"MoneyList": {"1": 5}, "UnitList": [1], "Other": "x"})");
    EXPECT_EQ(JsonDecode::toDic("MoneyList", data).at("1"), 5);
    EXPECT_EQ(JsonDecode::toList("UnitList", data).size(), 1u);
    try {
        JsonDecode::toDic("Other", data);
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        // A plain value is quoted in the message as it stands, while an array or object is named
        // by its kind, as in the next case.
        EXPECT_STREQ(e.what(), R"(key "Other": expected a JSON object, got "x")");
    }
    try {
        JsonDecode::toList("MoneyList", data);
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), R"(key "MoneyList": expected a JSON array, got an object)");
    }
    // A missing key throws too, so callers can't mistake it for an empty list.
    EXPECT_THROW(JsonDecode::toList("Missing", data), DataError);
}
