/*
 * Renders whole descriptors and judges the clips by measurement: peak, mean, length, largest step
 * between samples and zero crossings. Text goes through SoundDescriptorParser to Synth::Render,
 * and Synth::Load puts the file lookup in front of that. Tests vary the shared descriptors by
 * replacing or appending text, so the exact spelling of those strings matters.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "engine/audio/SoundDescriptorParser.h"
#include "engine/core/AppPaths.h"
#include "engine/core/ResourceError.h"
#include "tests/common/TempDir.h"

namespace {

using engine::AudioClip;
using engine::SoundDescriptor;
using engine::SoundDescriptorParser;
using engine::Synth;

SoundDescriptor Parse(const std::string& text) {
    return SoundDescriptorParser::Parse(nlohmann::ordered_json::parse(text), "Sound/Test");
}

AudioClip Render(const std::string& text) {
    return Synth::Render(Parse(text), "Test");
}

// An empty clip gives 0. A NaN sample leaves the peak as it was, because the comparison inside
// std::max is then false.
float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (float x : clip.Samples()) peak = std::max(peak, std::fabs(x));
    return peak;
}

// Summed in double so that rounding over many thousands of floats does not hide a small offset.
// The clip must not be empty, or this divides 0 by 0.
double Mean(const AudioClip& clip) {
    double sum = 0.0;
    for (float x : clip.Samples()) sum += x;
    return sum / static_cast<double>(clip.Samples().size());
}

// Noise, repeats with jitter, filters, echo and reverb: everything that draws from a generator.
const std::string kBusyEffect = R"({"kind": "effect", "seed": 5, "layers": [
    {"wave": "noise", "duration": 0.1, "filter": {"type": "bandpass", "cutoff": {"from": 400, "to": 4000, "curve": "exp"}}},
    {"wave": "sine", "freq": 900, "duration": 0.02, "env": {"attack": 0.001, "decay": 0.05},
     "repeat": {"count": 6, "interval": 0.04, "jitter": 0.02, "pitchJitter": 5, "gainJitter": 0.5}},
    {"wave": "pink", "start": 0.1, "duration": 0.2, "drive": 0.5, "crush": {"bits": 5, "rate": 8000}}],
  "echo": {"delay": 0.05, "feedback": 0.4, "mix": 0.3}, "reverb": {"room": 0.4, "mix": 0.2}})";

TEST(SynthTest, TheSameDescriptorRendersTheSameSamples) {
    const AudioClip first = Render(kBusyEffect);
    const AudioClip second = Render(kBusyEffect);
    EXPECT_EQ(first.Samples(), second.Samples());

    std::string reseeded = kBusyEffect;
    // The 9 is the length of the text being replaced, quotes included. If the descriptor were
    // spelt differently, find would return npos and replace would throw, so the test cannot go on
    // with an unchanged seed.
    reseeded.replace(reseeded.find("\"seed\": 5"), 9, "\"seed\": 6");
    EXPECT_NE(Render(reseeded).Samples(), first.Samples());
}

TEST(SynthTest, EffectsAreNormalisedWithoutOffsetAndStartAndEndSilent) {
    const AudioClip clip = Render(kBusyEffect);
    EXPECT_EQ(clip.SampleRate(), 44100);
    EXPECT_EQ(clip.Channels(), 1);
    // Without a peakDb the loudest sample sits at -1 dB, which is about 0.891.
    EXPECT_NEAR(Peak(clip), std::pow(10.0f, -1.0f / 20.0f), 1e-4f);
    EXPECT_LT(std::fabs(Mean(clip)), 1e-3);
    EXPECT_EQ(clip.Samples().front(), 0.0f);
    EXPECT_NEAR(clip.Samples().back(), 0.0f, 1e-6f);

    // Normalising also works upwards: a layer at gain 0.01 is raised to -6 dB, about 0.501.
    const AudioClip quiet = Render(
        R"({"kind": "effect", "peakDb": -6, "layers": [{"wave": "saw", "freq": 220, "duration": 0.2, "gain": 0.01}]})");
    EXPECT_NEAR(Peak(quiet), std::pow(10.0f, -6.0f / 20.0f), 1e-4f);
}

TEST(SynthTest, EffectsEndWhereTheirSoundHasDiedAwayUnlessALengthIsGiven) {
    // Left without its last brace, so that each case can add an echo or a length.
    const std::string blip = R"({"kind": "effect", "layers": [{"wave": "sine", "freq": 600, "duration": 0.1,
        "env": {"attack": 0.005, "decay": 0.1, "release": 0.02}}])";
    const AudioClip trimmed = Render(blip + "}");
    EXPECT_GT(trimmed.LengthSeconds(), 0.1);
    // The gate of 0.1 and the release of 0.02 end the sound at about 0.12 seconds.
    EXPECT_LT(trimmed.LengthSeconds(), 0.14);
    // An echo adds its repeats, then the silent end goes again.
    const AudioClip echoed = Render(blip + R"(, "echo": {"delay": 0.2, "feedback": 0.5, "mix": 0.5}})");
    // The echo repeats every 0.2 seconds at falling levels, so some of it is still heard after
    // 0.5.
    EXPECT_GT(echoed.LengthSeconds(), 0.5);
    EXPECT_LT(echoed.LengthSeconds(), 3.0);
    // A given length wins over the trimming: 0.5 * 44100 = 22050, though the blip is over long
    // before.
    EXPECT_EQ(Render(blip + R"(, "length": 0.5})").FrameCount(), 22050u);
}

// Also left open for more keys or the last brace. The pad rests for 3 beats, and its notes then
// fill beats 3 to 8, right up to the loop point. Its release of 0.6 seconds therefore has nowhere
// to go but round into the start.
const std::string kLoop = R"({"kind": "music", "tempo": 120, "bars": 2, "seed": 3,
    "instruments": {
      "pad": {"layers": [{"wave": "saw", "env": {"attack": 0.05, "decay": 0.2, "sustain": 0.7, "release": 0.6},
                          "filter": {"type": "lowpass", "cutoff": 1200}}], "reverb": 0.8},
      "hat": {"layers": [{"wave": "noise", "duration": 0.01, "env": {"attack": 0.001, "decay": 0.04},
                          "filter": {"type": "highpass", "cutoff": 7000}}]}},
    "tracks": [{"instrument": "pad", "notes": "r/3 C4+E4+G4/1 | F4+A4+C5/3.5 G4/0.5"},
               {"instrument": "hat", "pattern": "x.x.x.x.", "step": 0.5, "repeat": 2}],
    "reverb": {"room": 0.7, "mix": 0.4}, "echo": {"delay": 0.375, "feedback": 0.4, "mix": 0.3})";

TEST(SynthTest, ALoopLastsItsBarsAndItsEndLeadsIntoItsStart) {
    const AudioClip clip = Render(kLoop + "}");
    // At 120 beats a minute a beat is 0.5 seconds or 22050 frames; two bars of four beats leave no
    // room for a tail.
    ASSERT_EQ(clip.FrameCount(), 2u * 4u * 22050u);
    const auto& x = clip.Samples();
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < x.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(x[i] - x[i - 1]));
    // The jump from the last sample back to the first may be no larger than the largest step
    // inside the clip, or the seam would click.
    EXPECT_LE(std::fabs(x.front() - x.back()), largestStep);
    // The last chord, the echo and the room ring on over the first three (silent) beats of the pattern.
    float early = 0.0f;
    // Only the first beat is scanned, and 600 frames (about 14 ms) are left out from each half
    // beat on, so that a hat is not taken for the ringing.
    for (std::size_t i = 0; i < 22050; ++i)
        if (i % 11025 > 600) early = std::max(early, std::fabs(x[i]));  // between the hats
    EXPECT_GT(early, 0.01f);
    EXPECT_LT(std::fabs(Mean(clip)), 1e-3);
}

TEST(SynthTest, MusicThatPlaysOnceRingsOutAndFades) {
    std::string once = kLoop;
    once.replace(once.find("\"seed\": 3"), 9, R"("seed": 3, "loop": false, "tail": 1.0)");
    const AudioClip clip = Render(once + "}");
    EXPECT_GT(clip.LengthSeconds(), 4.0);
    // The bars take 4 seconds and the tail may add 1 at most.
    EXPECT_LE(clip.LengthSeconds(), 5.0 + 1e-6);
    EXPECT_NEAR(clip.Samples().back(), 0.0f, 1e-6f);
}

TEST(SynthTest, NotesSoundAtTheirPitch) {
    const AudioClip clip = Render(R"({"kind": "music", "tempo": 60, "bars": 1, "beatsPerBar": 2,
        "instruments": {"tone": {"layers": [{"wave": "sine", "env": {"attack": 0.01, "sustain": 1, "release": 0.01}}],
                                 "legato": 1, "reverb": 0}},
        "tracks": [{"instrument": "tone", "notes": "A4/2"}]})");
    int crossings = 0;
    const auto& x = clip.Samples();
    // Starts 0.1 seconds in, past the attack, and covers one second of a note that lasts two. A
    // sine of 440 Hz changes sign twice a cycle, which makes 880.
    for (std::size_t i = 4410 + 1; i < 4410 + 44100; ++i)
        if ((x[i - 1] < 0.0f) != (x[i] < 0.0f)) ++crossings;
    EXPECT_NEAR(crossings, 880, 4);
}

TEST(SynthTest, LoadNamesTheClipAfterItsPathAndReportsAMissingOne) {
    lhtest::TempDir dir;
    std::filesystem::create_directories(dir / "Sound" / "UI");
    std::ofstream(dir / "Sound" / "UI" / "Click.json")
        << R"({"kind": "effect", "layers": [{"wave": "sine", "freq": 1000, "duration": 0.02}]})";
    engine::AppPaths::Instance().SetResourceRoot(dir.Path());
    // Only the last part of the path becomes the name.
    EXPECT_EQ(Synth::Load("Sound/UI/Click").Name(), "Click");
    EXPECT_THROW(Synth::Load("Sound/UI/Gone"), engine::ResourceError);
    engine::AppPaths::ResetForTests();
}

TEST(SynthTest, MidiNumbersToHertz) {
    // Twelve semitones halve or double the frequency, so 57 is exactly half of 440. The factor for
    // 60 is not a round number and needs a tolerance.
    EXPECT_DOUBLE_EQ(Synth::MidiToHz(69), 440.0);
    EXPECT_DOUBLE_EQ(Synth::MidiToHz(57), 220.0);
    EXPECT_NEAR(Synth::MidiToHz(60), 261.6256, 1e-4);
}

}  // namespace
