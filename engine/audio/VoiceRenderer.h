#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/SoundDescriptor.h"

namespace engine {

// One sounding of a VoiceSpec: where it starts, how long its gate stays open, and what the note or the
// caller adds on top of the spec.
struct VoiceInstance {
    double start = 0.0;  // seconds into the buffer
    double gate = 0.0;   // seconds; the release follows
    // The note's frequency for instrument layers without a "freq" of their own; 0 for effects.
    double noteFreq = 0.0;
    double gain = 1.0;
    // Seeds the noise and the repeat jitter, so every sounding is reproducible on its own.
    std::uint64_t seed = 1;
};

// Renders voices and adds them into a mono buffer.
class VoiceRenderer {
  public:
    // Envelope ends shorter than these would click.
    static constexpr double kMinAttack = 0.001;
    static constexpr double kMinRelease = 0.002;

    // Adds every copy of the voice (see RepeatSpec) into `out`, growing it when the sound runs past
    // its end.
    static void Render(const VoiceSpec& spec, const VoiceInstance& instance, int sampleRate,
                       std::vector<float>& out);

    // Seconds from the instance's start until its last copy has died away.
    static double Length(const VoiceSpec& spec, double gate);

    // The level of the envelope at `t` seconds after the voice began, gate `gate` seconds long.
    static double EnvelopeAt(const Envelope& env, double gate, double t);
    static double RampAt(const Ramp& ramp, double u);
};

}  // namespace engine
