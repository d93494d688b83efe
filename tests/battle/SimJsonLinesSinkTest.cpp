// The JSON Lines of lanehold-sim: every line parses, numbers read back exactly, texts survive any
// character, and writing allocates nothing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "battle/JsonLinesSink.h"
#include "engine/core/FrameClock.h"
#include "tests/common/AllocCounter.h"

namespace {

using Json = nlohmann::json;

// Parses each newline-ended piece as its own document. Json::parse throws on malformed text, which
// fails the calling test, and a raw newline inside a text would split its line and be caught the
// same way.
std::vector<Json> Lines(const std::string& text) {
    std::vector<Json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(Json::parse(line));
    return lines;
}

// A stream into a fixed array: writing to it allocates nothing.
class FixedBuffer : public std::streambuf {
  public:
    // The put area is the whole array of 65536 chars. overflow() is not overridden, so a write
    // past the end fails and sets the stream's badbit; a test's output has to fit.
    FixedBuffer() { setp(data_.data(), data_.data() + data_.size()); }
    // Copies what has been written so far, which allocates, so call it outside an allocation
    // count.
    std::string Text() const { return std::string(pbase(), pptr()); }

  private:
    std::array<char, 1 << 16> data_{};
};

class SimJsonLinesSinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::FrameClock::ResetForTests();
        // At scale 1.1 one Step of 1/30 s moves scene time by about 0.036667 s.
        engine::FrameClock::Instance().SetTimeScale(1.1f);
    }
    static void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine::FrameClock::Instance().BeginStep(1.0f / 30.0f);
    }
};

TEST_F(SimJsonLinesSinkTest, StampsFrameAndSceneTimeOnEveryLine) {
    Step(3);
    std::ostringstream out;
    // The second argument is the scene time that counts as t = 0. Three steps have passed here and
    // two follow, so t is 2 x 1.1 / 30 = 0.0733 while f keeps the clock's own count, 5.
    JsonLinesSink sink(out, engine::FrameClock::Instance().Time());
    Step(2);
    sink.OnState(eBattleState::PLAY);
    sink.OnEnergy(3, 8);
    const std::vector<Json> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 2u);
    // Json sorts members by name, so this equality says nothing about their order; the raw text is
    // compared for that below.
    EXPECT_EQ(lines[0], Json::parse(R"({"f": 5, "t": 0.07333333790302277, "ev": "state", "state": "PLAY"})"));
    EXPECT_EQ(lines[1]["ev"], "energy");
    EXPECT_EQ(lines[1]["energy"], 3);
    EXPECT_EQ(lines[1]["max"], 8);
    EXPECT_EQ(sink.LinesWritten(), 2u);
    // Member order is the contract's: f, t, ev, then the fields.
    EXPECT_EQ(out.str().substr(0, 14), "{\"f\":5,\"t\":0.0");
}

TEST_F(SimJsonLinesSinkTest, FloatsReadBackToTheSameFloat) {
    std::ostringstream out;
    JsonLinesSink sink(out, 0.0);
    const float values[] = {0.1f,
                            2.7f,
                            -15.0f,
                            1e-7f,
                            123456.789f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            1.0f / 3.0f};
    for (const float x : values) sink.OnEffect(eEffect::Summons_00, {x, -x, 0.0f});
    const std::vector<Json> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), std::size(values));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The parser yields a double; narrowing it must give back the exact float that was
        // written, hence EXPECT_EQ with no tolerance.
        EXPECT_EQ(static_cast<float>(lines[i]["x"].get<double>()), values[i]) << lines[i].dump();
        EXPECT_EQ(static_cast<float>(lines[i]["y"].get<double>()), -values[i]);
    }
    // Shortest form: 0.1f is written "0.1", not 0.100000001490116.
    EXPECT_NE(out.str().find("\"x\":0.1,"), std::string::npos);
}

TEST_F(SimJsonLinesSinkTest, NonFiniteNumbersBecomeNullSoTheLineStaysJson) {
    std::ostringstream out;
    JsonLinesSink sink(out, 0.0);
    // JSON has no token for NaN or infinity, so writing either as a number would make Lines throw.
    sink.OnResult(eBattleState::WIN, std::numeric_limits<float>::quiet_NaN(),
                  std::numeric_limits<float>::infinity(), 4);
    const std::vector<Json> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]["remainTime"].is_null());
    EXPECT_TRUE(lines[0]["elapsed"].is_null());
    EXPECT_EQ(lines[0]["score"], 4);
}

TEST_F(SimJsonLinesSinkTest, TextsSurviveQuotesControlCharactersAndLengthBeyondTheBuffer) {
    std::ostringstream out;
    JsonLinesSink sink(out, 0.0);
    // The control characters must come out escaped, and the last text, 5000 + 1 + 3000 characters,
    // has its quote in the middle of a long run.
    const std::string texts[] = {"WAVE 3", "say \"hi\" \\ back", "tab\there\nnew line\r\x01\x1f",
                                 "caf\xc3\xa9 \xe6\x97\xa5",
                                 std::string(5000, 'w') + "\"" + std::string(3000, 'z')};
    for (const std::string& text : texts) sink.OnToast(text);
    const std::vector<Json> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), std::size(texts));
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["text"], texts[i]);
}

TEST_F(SimJsonLinesSinkTest, TargetsAreUnitIdsOrBaseNames) {
    std::ostringstream out;
    JsonLinesSink sink(out, 0.0);
    sink.OnDamage(BattleTarget::OfUnit(17), 12, 0);
    sink.OnDamage(BattleTarget::OfBase(BattleTarget::Kind::BaseAlliance), 5, 995);
    sink.OnHeal(BattleTarget::OfBase(BattleTarget::Kind::BaseEnemy), 3, 1000);
    sink.OnInput("recharge", -1, false);
    // The coin count needs more than 32 bits. frames is expected to be 0 because this test never
    // steps the clock.
    sink.OnEnd(eBattleState::WIN, 3, 9'000'000'000'000LL, 7);
    const std::vector<Json> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["target"], 17);
    EXPECT_EQ(lines[0]["amount"], 12);
    EXPECT_EQ(lines[1]["target"], "BASEALLIANCE");
    EXPECT_EQ(lines[1]["hp"], 995);
    EXPECT_EQ(lines[2]["ev"], "heal");
    EXPECT_EQ(lines[2]["target"], "BASEENEMY");
    EXPECT_EQ(lines[3], Json::parse(R"({"f":0,"t":0,"ev":"input","do":"recharge","slot":-1,"ok":false})"));
    EXPECT_EQ(lines[4]["coins"], 9'000'000'000'000LL);
    EXPECT_EQ(lines[4]["frames"], 0);
    EXPECT_EQ(lines[4]["stars"], 3);
}

TEST_F(SimJsonLinesSinkTest, WritingReportsAllocatesNothing) {
    FixedBuffer buffer;
    std::ostream out(&buffer);
    JsonLinesSink sink(out, 0.0);
    // One line before the count starts, so that whatever the first write sets up is not counted.
    sink.OnToast("warm-up");
    lhtest::AllocScope scope;
    for (int i = 0; i < 200; ++i) {
        Step(1);
        sink.OnDamage(BattleTarget::OfUnit(i), i, 100 - i);
        sink.OnEffect(eEffect::Tower_Die_00, {0.5f * static_cast<float>(i), 2.7f, 0.0f});
        sink.OnSound(eSound::Summons_enemy);
        sink.OnToast("WAVE \"2\"");
    }
    EXPECT_EQ(scope.Count(), 0u);
    // 1 warm-up line + 200 x 4 = 801; a smaller number would also show that the buffer ran full.
    EXPECT_EQ(Lines(buffer.Text()).size(), 801u);
}

}  // namespace
