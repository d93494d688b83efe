/*
 * Calls the voice renderer directly, without parser or synth. Envelope and ramp are checked as
 * plain functions at chosen points, and Render by the samples it leaves in a buffer, which it
 * enlarges when handed an empty one. Pitch is measured by counting sign changes, two for each
 * cycle, which works alike for all four waveforms tried here.
 */
#include "engine/audio/VoiceRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using engine::Envelope;
using engine::Ramp;
using engine::RampCurve;
using engine::VoiceInstance;
using engine::VoiceRenderer;
using engine::VoiceSpec;
using engine::Waveform;

// Counts over from up to but not including to, which must not pass the end of the samples. Zero
// counts as positive, so touching 0 from above is no crossing.
int ZeroCrossings(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++count;
    return count;
}

TEST(VoiceRendererTest, EnvelopeRisesDecaysHoldsAndReleasesToExactlyZero) {
    // Half of the 0.1 attack gives 0.5, the peak comes at 0.1, and the 0.2 decay reaches the
    // sustain level of 0.5 at 0.3, where it stays until the gate closes.
    const Envelope env{0.1, 0.2, 0.5, 0.3};
    const double gate = 0.6;
    EXPECT_DOUBLE_EQ(VoiceRenderer::EnvelopeAt(env, gate, 0.05), 0.5);
    EXPECT_DOUBLE_EQ(VoiceRenderer::EnvelopeAt(env, gate, 0.1), 1.0);
    EXPECT_DOUBLE_EQ(VoiceRenderer::EnvelopeAt(env, gate, 0.3), 0.5);
    EXPECT_DOUBLE_EQ(VoiceRenderer::EnvelopeAt(env, gate, 0.5), 0.5);
    // The release has to begin at the level held just before the gate closed; a jump here would be
    // heard as a click.
    const double justBefore = VoiceRenderer::EnvelopeAt(env, gate, gate - 1e-9);
    EXPECT_NEAR(VoiceRenderer::EnvelopeAt(env, gate, gate), justBefore, 1e-6);
    EXPECT_NEAR(VoiceRenderer::EnvelopeAt(env, gate, gate + 0.3), 0.0, 1e-12);
    // At 0.6 + 0.3 rounding may leave a trace, hence the tolerance above. Beyond that point the
    // level is exactly 0.
    EXPECT_DOUBLE_EQ(VoiceRenderer::EnvelopeAt(env, gate, gate + 0.3001), 0.0);
    EXPECT_DOUBLE_EQ(VoiceRenderer::EnvelopeAt(env, gate, 5.0), 0.0);
    // A gate that closes during the attack releases from the level reached.
    EXPECT_NEAR(VoiceRenderer::EnvelopeAt(env, 0.05, 0.05), 0.5, 1e-9);
}

TEST(VoiceRendererTest, RampCurves) {
    // Halfway from 100 to 400: linear gives 100 + 150, exponential the geometric mean sqrt(100 *
    // 400) = 200, ease-in 100 + 300 * 0.25 and ease-out 100 + 300 * 0.75.
    const struct {
        RampCurve curve;
        double half;
    } cases[] = {{RampCurve::Linear, 250.0},
                 {RampCurve::Exponential, 200.0},
                 {RampCurve::EaseIn, 175.0},
                 {RampCurve::EaseOut, 325.0}};
    for (const auto& c : cases) {
        const Ramp ramp{100.0, 400.0, c.curve, 0.0};
        EXPECT_DOUBLE_EQ(VoiceRenderer::RampAt(ramp, 0.0), 100.0);
        EXPECT_NEAR(VoiceRenderer::RampAt(ramp, 0.5), c.half, 1e-9);
        // Past 1 the ramp holds its end value instead of running on.
        EXPECT_DOUBLE_EQ(VoiceRenderer::RampAt(ramp, 2.0), 400.0);
    }
}

TEST(VoiceRendererTest, SoundsAtItsFrequencyOrTheNotes) {
    for (const Waveform wave : {Waveform::Sine, Waveform::Triangle, Waveform::Saw, Waveform::Square}) {
        VoiceSpec spec;
        spec.wave = wave;
        spec.env = Envelope{0.001, 0.0, 1.0, 0.01};
        spec.hasFreq = true;
        spec.freq = Ramp{440.0, 440.0};
        std::vector<float> out;
        // The note frequency passed here is 0 and goes unused, because the spec has its own: 440
        // Hz for one second makes 880 crossings.
        VoiceRenderer::Render(spec, VoiceInstance{0.0, 1.0, 0.0, 1.0, 1}, 44100, out);
        EXPECT_NEAR(ZeroCrossings(out, 0, 44100), 880, 4) << static_cast<int>(wave);

        // Without a frequency of its own, an instrument layer plays the note times its ratio.
        spec.hasFreq = false;
        spec.ratio = 0.5;
        // Emptied so that the first rendering is not mixed into the second. 1000 Hz times 0.5 is
        // 500 Hz, hence 1000 crossings.
        out.clear();
        VoiceRenderer::Render(spec, VoiceInstance{0.0, 1.0, 1000.0, 1.0, 1}, 44100, out);
        EXPECT_NEAR(ZeroCrossings(out, 0, 44100), 1000, 4) << static_cast<int>(wave);
    }
}

TEST(VoiceRendererTest, AddsAtItsStartAndEndsSilent) {
    VoiceSpec spec;
    spec.hasFreq = true;
    spec.freq = Ramp{300.0, 300.0};
    spec.start = 0.1;
    spec.env = Envelope{0.01, 0.05, 0.0, 0.02};
    std::vector<float> out(44100, 0.0f);
    VoiceRenderer::Render(spec, VoiceInstance{0.2, 0.1, 0.0, 1.0, 1}, 44100, out);
    // The layer's start of 0.1 is added to the instance's 0.2, and 0.3 * 44100 = 13230. Gate and
    // release then last 0.1 + 0.02 seconds, or 5292 frames.
    for (std::size_t i = 0; i < 13230; ++i) ASSERT_EQ(out[i], 0.0f) << i;
    float loudest = 0.0f;
    for (std::size_t i = 13230; i < 13230 + 5292; ++i) loudest = std::max(loudest, std::fabs(out[i]));
    EXPECT_GT(loudest, 0.5f);
    // One frame of slack for rounding at the end; after it the buffer must be untouched.
    for (std::size_t i = 13230 + 5292 + 1; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
}

TEST(VoiceRendererTest, RepeatsClimbByTheirStep) {
    VoiceSpec spec;
    spec.hasFreq = true;
    spec.freq = Ramp{400.0, 400.0};
    spec.env = Envelope{0.001, 0.0, 1.0, 0.005};
    spec.repeat.count = 2;
    spec.repeat.interval = 0.5;
    spec.repeat.pitchStep = 12.0;
    std::vector<float> out;
    VoiceRenderer::Render(spec, VoiceInstance{0.0, 0.4, 0.0, 1.0, 1}, 44100, out);
    // The gate of 0.4 seconds spans 17640 frames, in which 400 Hz crosses zero 320 times. The
    // second repeat starts at 0.5 seconds, frame 22050, and 12 semitones up is 800 Hz, so 640.
    EXPECT_NEAR(ZeroCrossings(out, 0, 17640), 320, 3);
    EXPECT_NEAR(ZeroCrossings(out, 22050, 22050 + 17640), 640, 3);
}

}  // namespace
