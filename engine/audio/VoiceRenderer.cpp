/*
 * Renders one voice and adds it to a buffer the caller owns. Render turns a spec into one or more
 * copies, each with its own start, pitch factor, gain and seed, and RenderCopy synthesises one of
 * them. There, pitch and level are worked out per control block, while the inner loop makes the
 * raw wave and passes it through drive, crush and filter before the level is applied. RenderCopy
 * and EnvelopeAt use the same minimum release, so a copy gets enough samples for its envelope to
 * reach zero.
 */
#include "engine/audio/VoiceRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Biquad.h"
#include "engine/audio/SeedMix.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// How many samples a swept filter keeps one set of coefficients: fine enough to be smooth, coarse
// enough not to cost a cosine per sample.
constexpr std::size_t kFilterBlock = 16;
// Steepness of the decay and release curves: exponential-looking, yet reaching their target exactly.
constexpr double kCurve = 4.0;

// Rounds down for negative input too, so -0.25 gives 0.75; FM offsets below zero rely on this.
double Frac(double x) {
    return x - std::floor(x);
}

// The classic two-sample polynomial correction that takes most aliasing out of the saw and square jumps.
double PolyBlep(double t, double dt) {
    // `t` is the phase since the jump and `dt` the phase step per sample; the result is non-zero
    // only within one step on either side. It is -1 at the jump and nears 1 just before it, which
    // pulls both ends of a saw's wrap to 0.
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

bool IsNoise(Waveform wave) {
    return wave == Waveform::Noise || wave == Waveform::PinkNoise || wave == Waveform::BrownNoise;
}

// White noise from the seeded generator, coloured on request.
class Noise {
  public:
    Noise(Waveform wave, std::uint64_t seed) : wave_(wave), random_(seed) {}

    double Next() {
        const double white = random_.NextU32() / 2147483648.0 - 1.0;
        switch (wave_) {
            case Waveform::PinkNoise: {
                // Paul Kellet's filter: -3 dB per octave within 0.05 dB over the audible range.
                b0_ = 0.99886 * b0_ + white * 0.0555179;
                b1_ = 0.99332 * b1_ + white * 0.0750759;
                b2_ = 0.96900 * b2_ + white * 0.1538520;
                b3_ = 0.86650 * b3_ + white * 0.3104856;
                b4_ = 0.55000 * b4_ + white * 0.5329522;
                b5_ = -0.7616 * b5_ - white * 0.0168980;
                const double pink = b0_ + b1_ + b2_ + b3_ + b4_ + b5_ + b6_ + white * 0.5362;
                b6_ = white * 0.115926;
                return pink * 0.11;
            }
            case Waveform::BrownNoise:
                // The division leaks a little of the sum at each step, so it drifts back towards
                // zero instead of wandering off.
                brown_ = (brown_ + 0.02 * white) / 1.02;
                return brown_ * 3.5;
            default:
                return white;
        }
    }

  private:
    Waveform wave_;
    Random random_;
    double b0_ = 0, b1_ = 0, b2_ = 0, b3_ = 0, b4_ = 0, b5_ = 0, b6_ = 0;
    double brown_ = 0;
};

// Falls from exactly 1 at u = 0 to exactly 0 at u = 1, and is already down to about 0.12 halfway.
// Subtracting the floor removes the step a plain exponential would leave at the end.
double Shape(double u) {
    static const double floor = std::exp(-kCurve);
    return (std::exp(-kCurve * u) - floor) / (1.0 - floor);
}

// Shared by RenderCopy, EnvelopeAt and Length, so that they agree on where a voice ends.
double Release(const Envelope& env) {
    return std::max(env.release, VoiceRenderer::kMinRelease);
}

// Pitch, envelope and tremolo change slowly next to the waveform, so they are worked out once every
// kControlBlock samples (the levels interpolated in between); that keeps pow and exp out of the
// per-sample loop.
constexpr std::size_t kControlBlock = 8;
constexpr std::size_t kSineTableSize = 4096;

// One cycle of a sine, with one extra entry so that interpolation never wraps.
const std::vector<double>& SineTable() {
    static const std::vector<double> table = [] {
        std::vector<double> t(kSineTableSize + 1);
        for (std::size_t i = 0; i <= kSineTableSize; ++i)
            t[i] = std::sin(kTwoPi * static_cast<double>(i) / kSineTableSize);
        return t;
    }();
    return table;
}

double FastSine(const double* table, double phase) {
    // Needs a phase from 0 to below 1, since nothing here wraps it. Phase 0.3 gives 1228.8, a
    // blend of entries 1228 and 1229.
    const double x = phase * kSineTableSize;
    const auto i = static_cast<std::size_t>(x);
    const double frac = x - static_cast<double>(i);
    return table[i] + (table[i + 1] - table[i]) * frac;
}

double Oscillate(Waveform wave, const double* sine, double phase, double dt, double duty) {
    switch (wave) {
        case Waveform::Sine:
            return FastSine(sine, phase);
        case Waveform::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Waveform::Square: {
            // Phase measured from the falling edge: with a duty of 0.3, phase 0.31 gives 0.01. The
            // square jumps up at 0 and down at `duty`, hence two corrections of opposite sign.
            double shifted = phase + 1.0 - duty;
            if (shifted >= 1.0) shifted -= 1.0;
            return (phase < duty ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(shifted, dt);
        }
        case Waveform::Triangle:
            return 1.0 - 4.0 * std::fabs(phase - 0.5);
        default:
            return 0.0;
    }
}

void RenderCopy(const VoiceSpec& spec, double start, double gate, double noteFreq, double pitchFactor,
                double gain, std::uint64_t seed, int sampleRate, std::vector<float>& out) {
    // The copy covers gate plus release. `out` grows when needed but is never cut, and a start
    // that jitter pushed below zero is moved to zero before the cast to an unsigned index.
    const double total = gate + Release(spec.env);
    const auto count = static_cast<std::size_t>(std::ceil(total * sampleRate));
    const auto first = static_cast<std::size_t>(std::lround(std::max(0.0, start) * sampleRate));
    if (out.size() < first + count) out.resize(first + count, 0.0f);

    const double* sine = SineTable().data();
    const bool noise = IsNoise(spec.wave);
    const double freqTime = spec.freq.time > 0.0 ? spec.freq.time : total;
    const double cutoffTime = spec.filter.cutoff.time > 0.0 ? spec.filter.cutoff.time : total;
    const double noteBase = noteFreq * spec.ratio * std::pow(2.0, spec.detune / 1200.0) * pitchFactor;
    std::vector<Partial> partials = spec.partials;
    if (partials.empty()) partials.push_back(Partial{1.0, 1.0});
    std::vector<double> phases(partials.size(), 0.0);
    std::vector<double> amps(partials.size());
    std::vector<double> dampStep(partials.size());
    for (std::size_t k = 0; k < partials.size(); ++k) {
        amps[k] = partials[k].gain;
        // Decay factor per sample; higher partials fade faster. With a damping of 3, a partial of
        // ratio 2 is down to e^-6, about 0.0025, after one second.
        dampStep[k] = std::exp(-spec.damping * partials[k].ratio / sampleRate);
        // Start the partials at different points of their cycle, so that their sum begins smoothly.
        phases[k] = k == 0 ? 0.0 : Frac(0.618034 * static_cast<double>(k));
    }
    double modPhase = 0.0;
    Noise source(spec.wave, seed);
    double held = 0.0;
    // Starting both hold phases at 1 makes the first sample fetch a value instead of holding the
    // initial 0.
    double holdPhase = 1.0;
    double crushPhase = 1.0;
    double crushed = 0.0;
    // Quantising steps on each side of zero: 4 bits give 8, so 0.3 becomes 2 / 8 = 0.25.
    const double levels = std::pow(2.0, spec.crush.bits - 1);
    const bool crush = spec.crush.bits < 16 || spec.crush.rate > 0.0;
    const double driveK = 1.0 + 9.0 * spec.drive;
    const double driveNorm = std::tanh(driveK);
    Biquad filter;
    const double invRate = 1.0 / sampleRate;

    auto frequencyAt = [&](double t) {
        double freq;
        if (spec.hasFreq) {
            freq = VoiceRenderer::RampAt(spec.freq, std::min(t / freqTime, 1.0)) * pitchFactor;
        } else {
            freq = noteBase;
            if (spec.bend != 0.0) {
                // The pitch starts `bend` semitones off and slides to the note: -12 over 0.1 s
                // begins an octave low and is 6 semitones low at 0.05 s. With no bend time the
                // offset stays.
                const double left = spec.bendTime > 0.0 ? std::max(0.0, 1.0 - t / spec.bendTime) : 1.0;
                freq *= std::pow(2.0, spec.bend * left / 12.0);
            }
        }
        if (spec.vibrato.depth > 0.0 && spec.vibrato.rate > 0.0 && t >= spec.vibrato.delay) {
            // The delay serves twice, as the wait before the vibrato and as its fade-in: with 0.2
            // s it sets in at 0.2 s and reaches full depth at 0.4 s.
            const double since = t - spec.vibrato.delay;
            const double fadeIn = spec.vibrato.delay > 0.0 ? std::min(since / spec.vibrato.delay, 1.0) : 1.0;
            freq *= std::pow(
                2.0, spec.vibrato.depth * fadeIn * std::sin(kTwoPi * spec.vibrato.rate * since) / 12.0);
        }
        return freq;
    };
    auto levelAt = [&](double t) {
        double level = VoiceRenderer::EnvelopeAt(spec.env, gate, t);
        if (spec.tremolo.depth > 0.0)
            level *= 1.0 - spec.tremolo.depth * (0.5 - 0.5 * std::cos(kTwoPi * spec.tremolo.rate * t));
        return level * gain;
    };

    // Each block's end level becomes the next one's start, so the gain has no steps at block
    // borders.
    double levelStart = levelAt(0.0);
    for (std::size_t block = 0; block < count; block += kControlBlock) {
        const std::size_t blockEnd = std::min(block + kControlBlock, count);
        const double t = static_cast<double>(block) * invRate;
        const double freq = frequencyAt(t);
        const double levelEnd = levelAt(static_cast<double>(blockEnd) * invRate);
        const double levelStep = (levelEnd - levelStart) / static_cast<double>(blockEnd - block);
        // Relies on kFilterBlock being a multiple of kControlBlock; otherwise fewer block starts
        // would meet the test and the sweep would turn coarser.
        if (spec.filter.enabled && block % kFilterBlock == 0)
            filter.Configure(spec.filter.type,
                             VoiceRenderer::RampAt(spec.filter.cutoff, std::min(t / cutoffTime, 1.0)),
                             spec.filter.q, sampleRate);
        double fmStart = 0.0, fmStep = 0.0;
        if (spec.fm.enabled) {
            const double u0 = t / total;
            const double u1 = static_cast<double>(blockEnd) * invRate / total;
            fmStart = spec.fm.index + (spec.fm.indexEnd - spec.fm.index) * u0;
            fmStep = (spec.fm.indexEnd - spec.fm.index) * (u1 - u0) / static_cast<double>(blockEnd - block);
        }
        const double modStep = freq * spec.fm.ratio * invRate;

        // Plain pointers: the debug builds the tests run in do not inline vector indexing.
        double* phase = phases.data();
        double* amp = amps.data();
        const double* damp = dampStep.data();
        const Partial* partial = partials.data();
        const std::size_t partialCount = partials.size();
        float* into = out.data() + first;
        for (std::size_t i = block; i < blockEnd; ++i) {
            const auto j = static_cast<double>(i - block);
            double sample = 0.0;
            if (noise) {
                if (spec.hasFreq) {
                    // Noise with a frequency is held between draws: 4410 Hz at a rate of 44100
                    // gives a new value every 10 samples. Without one, each sample is a fresh draw
                    // and the note's pitch has no influence.
                    holdPhase += freq * invRate;
                    if (holdPhase >= 1.0) {
                        holdPhase -= std::floor(holdPhase);
                        held = source.Next();
                    }
                    sample = held;
                } else {
                    sample = source.Next();
                }
            } else {
                double offset = 0.0;
                if (spec.fm.enabled) {
                    // The index is in radians and phases are in cycles, hence the division.
                    offset = (fmStart + fmStep * j) * FastSine(sine, modPhase) / kTwoPi;
                    modPhase += modStep;
                    if (modPhase >= 1.0) modPhase -= 1.0;
                }
                for (std::size_t k = 0; k < partialCount; ++k) {
                    const double dt = freq * partial[k].ratio * invRate;
                    const double at = spec.fm.enabled ? Frac(phase[k] + offset) : phase[k];
                    // A partial at or above half the sample rate would alias, so it is silenced.
                    // Its phase and damping still run on, so it returns in place when a sweep
                    // comes down.
                    if (dt < 0.5) sample += amp[k] * Oscillate(spec.wave, sine, at, dt, spec.duty);
                    phase[k] += dt;
                    if (phase[k] >= 1.0) phase[k] -= std::floor(phase[k]);
                    amp[k] *= damp[k];
                }
            }
            // Comes before the level is applied, so the amount of saturation does not change as
            // the envelope falls.
            if (spec.drive > 0.0) sample = std::tanh(driveK * sample) / driveNorm;
            if (crush) {
                // A crush rate of 11025 at 44100 adds 0.25 per sample, so each value is held for
                // four; a rate of zero adds 1 and refreshes every sample.
                crushPhase += spec.crush.rate > 0.0 ? spec.crush.rate * invRate : 1.0;
                if (crushPhase >= 1.0) {
                    crushPhase -= std::floor(crushPhase);
                    crushed = spec.crush.bits < 16 ? std::round(sample * levels) / levels : sample;
                }
                sample = crushed;
            }
            if (spec.filter.enabled) sample = filter.Process(static_cast<float>(sample));
            into[i] += static_cast<float>(sample * (levelStart + levelStep * j));
        }
        levelStart = levelEnd;
    }
}

}  // namespace

double VoiceRenderer::RampAt(const Ramp& ramp, double u) {
    u = std::clamp(u, 0.0, 1.0);
    switch (ramp.curve) {
        case RampCurve::Linear:
            return ramp.from + (ramp.to - ramp.from) * u;
        case RampCurve::Exponential:
            // Equal ratios in equal times: 600 to 3000 passes about 1342 halfway, where linear
            // would pass 1800. `from` must not be zero, and both ends need the same sign.
            return ramp.from * std::pow(ramp.to / ramp.from, u);
        case RampCurve::EaseIn:
            return ramp.from + (ramp.to - ramp.from) * u * u;
        case RampCurve::EaseOut:
            return ramp.from + (ramp.to - ramp.from) * (1.0 - (1.0 - u) * (1.0 - u));
    }
    return ramp.to;
}

double VoiceRenderer::EnvelopeAt(const Envelope& env, double gate, double t) {
    const double attack = std::max(env.attack, kMinAttack);
    // The level the gate-open part would have at time x.
    auto open = [&](double x) {
        if (x < attack) return x / attack;
        const double inDecay = x - attack;
        if (env.decay <= 0.0 || inDecay >= env.decay) return env.sustain;
        return env.sustain + (1.0 - env.sustain) * Shape(inDecay / env.decay);
    };
    if (t < 0.0) return 0.0;
    if (t < gate) return open(t);
    const double release = Release(env);
    const double inRelease = t - gate;
    if (inRelease >= release) return 0.0;
    // The release starts from the level reached when the gate closed, not from the sustain: a gate
    // of 0.05 s within an attack of 0.1 s lets go at 0.5, without a jump.
    return open(gate) * Shape(inRelease / release);
}

// Counts the full jitter for the last copy: 3 copies 0.1 s apart with 0.02 s of jitter, a 0.2 s
// gate and a 0.05 s release give 0.47 s. The start offsets of spec and instance are not included.
double VoiceRenderer::Length(const VoiceSpec& spec, double gate) {
    const RepeatSpec& rep = spec.repeat;
    return static_cast<double>(rep.count - 1) * rep.interval + rep.jitter + gate + Release(spec.env);
}

void VoiceRenderer::Render(const VoiceSpec& spec, const VoiceInstance& instance, int sampleRate,
                           std::vector<float>& out) {
    const RepeatSpec& rep = spec.repeat;
    Random jitter(MixSeed(instance.seed, 0xA11CEull));
    for (int copy = 0; copy < rep.count; ++copy) {
        double start = instance.start + spec.start + copy * rep.interval;
        double semitones = copy * rep.pitchStep;
        double gain = instance.gain * spec.gain * std::pow(rep.gainDecay, copy);
        // Draw all three every time, so that a zero jitter in one does not shift the others' sequence.
        const double dt = jitter.RangeFloat(-1.0f, 1.0f);
        const double dp = jitter.RangeFloat(-1.0f, 1.0f);
        const double dg = jitter.RangeFloat(-1.0f, 1.0f);
        // A single copy is left unjittered; of several, the first is jittered as well.
        if (copy > 0 || rep.count > 1) {
            start += rep.jitter * dt;
            semitones += rep.pitchJitter * dp;
            gain *= 1.0 + rep.gainJitter * dg;
        }
        const double gate = instance.gate > 0.0 ? instance.gate : spec.duration;
        // Gain jitter above 1 could make the gain negative and flip the wave, so it stops at zero.
        // The copy number goes into the seed so that repeated noise bursts do not share one.
        RenderCopy(spec, start, gate, instance.noteFreq, std::pow(2.0, semitones / 12.0), std::max(gain, 0.0),
                   MixSeed(instance.seed, static_cast<std::uint64_t>(copy) + 1), sampleRate, out);
    }
}

}  // namespace engine
