/*
 * Feeds JSON text to the sound descriptor parser and checks what bad input reports and what good
 * input turns into. An error must carry the exact key path, the resource name, the file path and a
 * reason. A good track must come out as notes with a beat, a length, pitches and a velocity,
 * whether it was written as a note string or as a step pattern.
 */
#include "engine/audio/SoundDescriptorParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/audio/SoundDescriptorError.h"
#include "engine/core/AppPaths.h"
#include "tests/common/TempDir.h"

namespace {

using engine::SoundDescriptor;
using engine::SoundDescriptorError;
using engine::SoundDescriptorParser;
using Json = nlohmann::ordered_json;

SoundDescriptor Parse(const std::string& text) {
    return SoundDescriptorParser::Parse(Json::parse(text), "Sound/Test", "/res/Sound/Test.json");
}

// Stops after a comma with the outer object still open, so the text added to it must bring the
// tracks and the last brace. Without a beatsPerBar the two bars hold 8 beats.
constexpr const char* kMusicHead =
    R"({"kind": "music", "tempo": 120, "bars": 2, "instruments": {"lead": {"layers": [{"wave": "sine"}]}},)";

TEST(SoundDescriptorParserTest, AnErrorNamesTheFileAndTheKey) {
    struct Case {
        std::string json;
        std::string key;
        std::string reason;
    };
    // Stops inside the first layer, so a case adds one more key and then closes layer, list and
    // object. Where that key is already here, as with wave and freq, the later value replaces the
    // earlier one.
    const std::string layer =
        R"({"kind": "effect", "layers": [{"wave": "sine", "freq": 440, "duration": 0.1, )";
    // Text, key path the error must name, and a piece of its message. Layers and tracks are
    // counted from 0 in the path, but note tokens from 1, so H4/1 as the second token is token 2.
    // C4/4 D4/5 is refused because 4 + 5 = 9 beats do not fit in 8.
    const Case cases[] = {
        {R"({"layers": []})", "kind", "required"},
        {R"({"kind": "effect"})", "layers", "at least one"},
        {layer + R"("env": {"attack": -1}}]})", "layers[0].env.attack", "outside"},
        {layer + R"("gian": 1}]})", "layers[0].gian", "unknown key"},
        {layer + R"("wave": "sinus"}]})", "layers[0].wave", "not one of"},
        {R"({"kind": "effect", "layers": [{"wave": "sine", "duration": 0.1}]})", "layers[0].freq",
         "required"},
        {layer + R"("filter": {"type": "lowpass", "cutoff": {"from": 0, "to": 100, "curve": "exp"}}}]})",
         "layers[0].filter.cutoff.from", "outside"},
        {layer + R"("freq": {"from": 440, "to": 880, "curve": "bent"}}]})", "layers[0].freq.curve",
         "not one of"},
        {layer + R"("crush": {"bits": 2.5}}]})", "layers[0].crush.bits", "whole number"},
        {std::string(kMusicHead) + R"("tracks": [{"instrument": "drums", "notes": "C4"}]})",
         "tracks[0].instrument", "not among"},
        {std::string(kMusicHead) + R"("tracks": [{"instrument": "lead", "notes": "C4/1 H4/1"}]})",
         "tracks[0].notes (token 2 \"H4/1\")", "not a pitch"},
        {std::string(kMusicHead) + R"("tracks": [{"instrument": "lead", "notes": "C4/0"}]})",
         "tracks[0].notes (token 1 \"C4/0\")", "beats above 0"},
        {std::string(kMusicHead) + R"("tracks": [{"instrument": "lead", "notes": "C4/4 D4/5"}]})",
         "tracks[0]", "longer than the 8 beats"},
        {std::string(kMusicHead) + R"("tracks": [{"instrument": "lead", "pattern": "x.y."}]})",
         "tracks[0].pattern", "step 'y'"},
        {std::string(kMusicHead) + R"("tracks": [{"instrument": "lead", "notes": "C4", "pattern": "x"}]})",
         "tracks[0]", "exactly one"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.json);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const SoundDescriptorError& error) {
            const std::string message = error.what();
            EXPECT_EQ(error.Key(), c.key) << message;
            EXPECT_NE(message.find("Sound/Test"), std::string::npos) << message;
            EXPECT_NE(message.find("/res/Sound/Test.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

TEST(SoundDescriptorParserTest, LoadNamesTheFileOnDisk) {
    lhtest::TempDir dir;
    std::filesystem::create_directories(dir / "Sound");
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before Load reads it.
    std::ofstream(dir / "Sound" / "Bad.json")
        << R"({"kind": "effect", "layers": [{"wave": "saw", "freq": 99999, "duration": 1}]})";
    // The root is shared by the whole process, which is why the test resets AppPaths at its end.
    // Load puts the root in front of the name and .json behind it.
    engine::AppPaths::Instance().SetResourceRoot(dir.Path());
    try {
        SoundDescriptorParser::Load("Sound/Bad");
        ADD_FAILURE() << "accepted";
    } catch (const SoundDescriptorError& error) {
        EXPECT_EQ(error.Key(), "layers[0].freq");
        EXPECT_EQ(error.FilePath(), dir / "Sound" / "Bad.json");
    }
    engine::AppPaths::ResetForTests();
}

TEST(SoundDescriptorParserTest, PitchNamesAndNumbers) {
    // C4 is 60 and each semitone counts 1, so B#3 is 59 + 1 = 60 and Bb2 is 47 - 1 = 46. The range
    // runs from 0 to 127: G9 is the last pitch, and G#9 would be 128. Whatever lies outside or
    // cannot be read gives -1.
    const std::pair<const char*, int> cases[] = {
        {"A4", 69}, {"C4", 60},  {"C#4", 61}, {"Db4", 61},  {"Bb2", 46}, {"B#3", 60},
        {"C-1", 0}, {"G9", 127}, {"60", 60},  {"127", 127}, {"128", -1}, {"H4", -1},
        {"C", -1},  {"", -1},    {"A10", -1}, {"G#9", -1},  {"4A", -1},
    };
    for (const auto& [text, midi] : cases) EXPECT_EQ(SoundDescriptorParser::ParsePitch(text), midi) << text;
}

TEST(SoundDescriptorParserTest, NotesFollowOneAnotherAndCarryTheirLength) {
    const SoundDescriptor d =
        Parse(std::string(kMusicHead) +
              R"("tracks": [{"instrument": "lead", "notes": "E5/1 G5/0.5 r/0.5 | C5+E5+G5/2! D5?"}]})");
    ASSERT_EQ(d.music.tracks.size(), 1u);
    const auto& notes = d.music.tracks[0].notes;
    // The rest moves the beat on without leaving a note, and the bar line takes no time.
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_DOUBLE_EQ(notes[0].beat, 0.0);
    EXPECT_EQ(notes[0].pitches, std::vector<int>{76});
    EXPECT_DOUBLE_EQ(notes[1].beat, 1.0);
    EXPECT_DOUBLE_EQ(notes[1].length, 0.5);
    // 1 + 0.5 for the two notes and 0.5 for the rest.
    EXPECT_DOUBLE_EQ(notes[2].beat, 2.0);
    EXPECT_EQ(notes[2].pitches, (std::vector<int>{72, 76, 79}));
    EXPECT_DOUBLE_EQ(notes[2].velocity, 1.0);
    // The chord starts at 2 and lasts 2. D5? states no length and so takes over the chord's 2, but
    // not its velocity: ! gave the chord 1.0, and ? gives this note 0.5.
    EXPECT_DOUBLE_EQ(notes[3].beat, 4.0);
    EXPECT_DOUBLE_EQ(notes[3].length, 2.0);
    EXPECT_DOUBLE_EQ(notes[3].velocity, 0.5);
}

TEST(SoundDescriptorParserTest, PatternsStepAndRepeat) {
    const SoundDescriptor d = Parse(
        std::string(kMusicHead) +
        R"("tracks": [{"instrument": "lead", "pattern": "X.x.|o...", "step": 0.5, "repeat": 2, "pitch": "C2"}]})");
    const auto& notes = d.music.tracks[0].notes;
    ASSERT_EQ(notes.size(), 6u);
    // Eight steps of 0.5 make a pass of 4 beats. X, x and o stand on steps 0, 2 and 4, which are
    // beats 0, 1 and 2, and the second pass adds 4 to each. If the bar line took a step, o would
    // land on 2.5.
    const double beats[] = {0.0, 1.0, 2.0, 4.0, 5.0, 6.0};
    const double velocities[] = {1.0, 0.75, 0.45, 1.0, 0.75, 0.45};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_DOUBLE_EQ(notes[i].beat, beats[i]) << i;
        EXPECT_DOUBLE_EQ(notes[i].velocity, velocities[i]) << i;
        EXPECT_EQ(notes[i].pitches, std::vector<int>{36});
    }
}

}  // namespace
