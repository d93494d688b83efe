#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// A feedback delay whose repeats grow darker (a one-pole low-pass in the loop), like a real echo off
// stone. Process gives the repeats only; the caller mixes them with the dry sound.
class Echo {
  public:
    Echo(double delaySeconds, double feedback, int sampleRate);

    float Process(float x);
    // Seconds until the repeats have fallen by 60 dB.
    double TailSeconds() const;

  private:
    std::vector<float> buffer_;
    std::size_t pos_ = 0;
    float feedback_;
    float tone_ = 0.0f;
    double delaySeconds_;
};

}  // namespace engine
