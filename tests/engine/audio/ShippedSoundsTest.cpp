// The shape of shipped sounds that players judge by ear: a wind must sound like wind, not hiss.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/core/AppPaths.h"

namespace {

// The centroid is the power-weighted mean frequency in hertz and shareAbove a fraction from 0 to
// 1; both stay 0 for a clip that is silent or shorter than one window.
struct Spectrum {
    double centroid = 0.0;
    double shareAbove = 0.0;
};

// Power spectrum of Hann windows across the clip (a plain transform: the clips are short), its
// centroid and the share of the power above `split` hertz.
Spectrum Measure(const engine::AudioClip& clip, double split) {
    // Each window starts 4096 frames after the last, so three quarters of the clip is skipped to
    // keep the direct transform affordable.
    constexpr int kWindow = 1024, kHop = 4096;
    const std::vector<float>& samples = clip.Samples();
    const int channels = std::max(clip.Channels(), 1);
    const double rate = clip.SampleRate();
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    std::vector<double> power(kWindow / 2, 0.0), window(kWindow);
    for (std::size_t start = 0; start + kWindow <= frames; start += kHop) {
        for (int i = 0; i < kWindow; ++i) {
            double mono = 0.0;
            // Channels are summed, not averaged: the scale cancels in the ratios returned.
            for (int c = 0; c < channels; ++c) mono += samples[(start + i) * channels + c];
            // The taper brings the window's edges to zero; a hard cut would spread power into high
            // bins and count as hiss.
            window[i] = mono * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / kWindow));
        }
        for (int k = 0; k < kWindow / 2; ++k) {
            double re = 0.0, im = 0.0;
            for (int i = 0; i < kWindow; ++i) {
                const double a = 2.0 * std::numbers::pi * k * i / kWindow;
                re += window[i] * std::cos(a);
                im -= window[i] * std::sin(a);
            }
            // Adding powers, not amplitudes, keeps windows of differing phase from cancelling.
            power[k] += re * re + im * im;
        }
    }
    double total = 0.0, weighted = 0.0, above = 0.0;
    for (int k = 0; k < kWindow / 2; ++k) {
        // At a rate of 48000, bin 102 is 4781.25 Hz and bin 103, at 4828.125 Hz, is the first
        // above a 4800 split.
        const double hz = k * rate / kWindow;
        total += power[k];
        weighted += power[k] * hz;
        if (hz > split) above += power[k];
    }
    if (total <= 0.0) return {};
    return {weighted / total, above / total};
}

TEST(ShippedSoundsTest, WhirlwindLoopIsAWindAndNotAHiss) {
    engine::AppPaths::Instance().SetResourceRoot(std::filesystem::path(LANEHOLD_SOURCE_DIR) / "resources");
    const engine::AudioClip clip = engine::Synth::Load("Sound/SoundFx/Battle/Buttonskill_whirlwind_move");
    // Reset before the assertion, which leaves the test at once when it fails.
    engine::AppPaths::ResetForTests();
    ASSERT_FALSE(clip.Samples().empty());
    const Spectrum spectrum = Measure(clip, 4800.0);
    EXPECT_GT(spectrum.centroid, 200.0) << "a wind has body, not only rumble";
    EXPECT_LT(spectrum.centroid, 2000.0);
    EXPECT_LT(spectrum.shareAbove, 0.1) << "little of its power is hiss above 4.8 kHz";
}

}  // namespace
