#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace engine {

// A small room: eight damped comb filters in parallel feeding four all-passes (the Schroeder-Moorer
// layout that Freeverb made popular), mono. Process gives the wet signal only; the caller mixes it.
// Linear and time-invariant, so running it twice over a loop (see Synth) gives a seamless circular tail.
class Reverb {
  public:
    // room 0..1 sets the comb feedback (longer tail), damp 0..1 how fast the highs die.
    Reverb(double room, double damp, int sampleRate);

    float Process(float x);
    // Seconds for the tail to fall by 60 dB, estimated from the longest comb.
    double TailSeconds() const;

    static constexpr std::size_t kCombs = 8;
    static constexpr std::size_t kAllPasses = 4;

  private:
    // Every delay line lives in one buffer; plain arrays keep the per-sample loop cheap even in the
    // unoptimised builds that run the tests.
    struct Line {
        float* data = nullptr;
        std::size_t size = 0;
        std::size_t pos = 0;
        float store = 0.0f;
    };

    std::vector<float> memory_;
    std::array<Line, kCombs> combs_{};
    std::array<Line, kAllPasses> allPasses_{};
    float feedback_;
    float damp_;
    int sampleRate_;
};

}  // namespace engine
