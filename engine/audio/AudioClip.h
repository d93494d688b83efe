#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The PCM of one sound as the game plays it: 32-bit float samples in [-1, 1], interleaved when there are
// two channels. Float keeps the synthesiser's headroom until the very end; 16-bit samples are made only
// for a backend or a WAV file that wants them. The synthesiser makes mono clips at 44100 Hz; stereo and
// 48000 Hz are accepted for backends and tools that bring their own PCM.
class AudioClip {
  public:
    static constexpr int kDefaultSampleRate = 44100;

    // Throws std::invalid_argument for a sample rate other than 44100 or 48000, a channel count other
    // than 1 or 2, or a sample count that is not a whole number of frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    // One frame holds one sample per channel.
    std::size_t FrameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double LengthSeconds() const { return static_cast<double>(FrameCount()) / sampleRate_; }
    const std::vector<float>& Samples() const { return samples_; }

    // Rounded to the nearest step, values beyond [-1, 1] held at the ends.
    std::vector<std::int16_t> ToPcm16() const;
    static std::int16_t ToPcm16(float sample);

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

}  // namespace engine
