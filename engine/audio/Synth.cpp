/*
 * Turns a sound descriptor into a finished buffer of samples. An effect renders its layers into
 * one dry buffer, while music lays cached voices into a scratch buffer per track and sums the
 * tracks into a dry, an echo and a reverb bus. Both then pass the same chain in a fixed order:
 * Mix, MasterFilter, RemoveDc, LimitAndNormalise. Sounds that do not loop end with a fade, after a
 * trim of the quiet end where one applies. Looping music folds its overhang back onto the start
 * instead and has the filter stages run circularly.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Biquad.h"
#include "engine/audio/Echo.h"
#include "engine/audio/Reverb.h"
#include "engine/audio/SeedMix.h"
#include "engine/audio/SoundDescriptorParser.h"
#include "engine/audio/VoiceRenderer.h"

namespace engine {
namespace {

using Buffer = std::vector<float>;

constexpr double kPi = 3.141592653589793;
// Effects end once they have fallen this far under their peak: below it a tail is lost under anything
// else that plays.
constexpr double kSilenceDb = -50.0;
constexpr double kMinEffectSeconds = 0.05;

// The wet output of `process` over `in`. A circular buffer is run through once to fill the
// processor's memory with the end of the loop, and the second pass is the one kept.
template <class Process>
Buffer Wet(const Buffer& in, bool circular, Process&& process) {
    Buffer wet(in.size());
    const float* from = in.data();
    float* to = wet.data();
    const std::size_t n = in.size();
    // `process` carries state from call to call, so this discarded pass is what makes sample 0
    // follow sample n - 1.
    if (circular)
        for (std::size_t i = 0; i < n; ++i) process(from[i]);
    for (std::size_t i = 0; i < n; ++i) to[i] = process(from[i]);
    return wet;
}

// Folds whatever lies past `length` back onto the start: with a length of 1000, samples 1003 and
// 2003 are both added to sample 3. A shorter buffer is padded with silence, so unless `length` is
// zero the result has exactly that many samples.
void Wrap(Buffer& buffer, std::size_t length) {
    if (length == 0) return;
    for (std::size_t i = length; i < buffer.size(); ++i) buffer[i % length] += buffer[i];
    buffer.resize(length, 0.0f);
}

// A zero scale returns before the resize, so a bus that gets no send may stay shorter than the
// others until RenderMusic evens out their lengths.
void AddScaled(Buffer& into, const Buffer& from, float scale) {
    if (scale == 0.0f) return;
    if (into.size() < from.size()) into.resize(from.size(), 0.0f);
    float* to = into.data();
    const float* source = from.data();
    for (std::size_t i = 0, n = from.size(); i < n; ++i) to[i] += source[i] * scale;
}

void AddAt(Buffer& into, const Buffer& from, std::size_t offset, float scale) {
    if (into.size() < offset + from.size()) into.resize(offset + from.size(), 0.0f);
    float* to = into.data() + offset;
    const float* source = from.data();
    for (std::size_t i = 0, n = from.size(); i < n; ++i) to[i] += source[i] * scale;
}

// Cache key for one rendered voice in RenderMusic. The gate is in whole samples, so lengths that
// round to the same count share an entry. The defaulted comparison gives std::map its order;
// anything new that changes how a voice sounds must become a field here, or two different voices
// would share one buffer.
struct NoteKey {
    std::string instrument;
    std::size_t layer;
    int pitch;
    long gateSamples;
    auto operator<=>(const NoteKey&) const = default;
};

// FNV-1a: the same on every platform, unlike std::hash.
std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

void MasterFilter(Buffer& buffer, const MasterSpec& master, int sampleRate, bool circular) {
    if (master.filter.enabled) {
        const FilterSpec& spec = master.filter;
        const double length = static_cast<double>(buffer.size()) / sampleRate;
        const double time = spec.cutoff.time > 0.0 ? spec.cutoff.time : length;
        Biquad filter;
        std::size_t i = 0;
        buffer = Wet(buffer, circular, [&](float x) {
            // `i` counts on through both passes of a circular run, and the modulo restarts the
            // sweep for the second. `buffer` keeps its old size meanwhile, as the result is
            // assigned only after Wet returns.
            if (i % 16 == 0) {
                const double t = static_cast<double>(i % buffer.size()) / sampleRate;
                filter.Configure(spec.type, VoiceRenderer::RampAt(spec.cutoff, time > 0.0 ? t / time : 1.0),
                                 spec.q, sampleRate);
            }
            ++i;
            return filter.Process(x);
        });
    }
    if (master.drive > 0.0) {
        // Dividing by tanh(k) keeps an input of 1 at 1 while quieter samples are lifted: a drive
        // of 0.5 gives k = 5.5, and 0.1 becomes about 0.50.
        const double k = 1.0 + 9.0 * master.drive;
        const double norm = std::tanh(k);
        for (float& x : buffer) x = static_cast<float>(std::tanh(k * x) / norm);
    }
}

// A one-pole high-pass at about 10 Hz: takes away any offset the asymmetric waves and the saturation
// left, without touching the lowest notes.
void RemoveDc(Buffer& buffer, int sampleRate, bool circular) {
    const double r = 1.0 - 2.0 * kPi * 10.0 / sampleRate;
    double previousIn = 0.0;
    double previousOut = 0.0;
    buffer = Wet(buffer, circular, [&](float x) {
        const double y = x - previousIn + r * previousOut;
        previousIn = x;
        previousOut = y;
        return static_cast<float>(y);
    });
}

// Soft knee, then normalisation to the target peak. Answers the final peak (0 for silence).
float LimitAndNormalise(Buffer& buffer, const MasterSpec& master) {
    float peak = 0.0f;
    for (float x : buffer) peak = std::max(peak, std::fabs(x));
    // Silence is left as it is, which also avoids dividing by a zero peak below.
    if (peak < 1e-9f) return 0.0f;
    const double knee = master.limit;
    float limited = 0.0f;
    for (float& x : buffer) {
        double a = std::fabs(x) / peak;
        // Levels are relative to the peak, so the knee acts the same however loud the mix is. With
        // a knee of 0.8 the loudest sample, 1.0, becomes 0.8 + 0.2 * tanh(1), about 0.952. A knee
        // of 1 skips this, and with it a division by zero.
        if (knee < 1.0 && a > knee) a = knee + (1.0 - knee) * std::tanh((a - knee) / (1.0 - knee));
        x = static_cast<float>(std::copysign(a, x));
        limited = std::max(limited, static_cast<float>(a));
    }
    const auto target = static_cast<float>(std::pow(10.0, master.peakDb / 20.0));
    // Bending lowered the top, so the scale is taken from the highest level after it.
    const float scale = target / limited;
    for (float& x : buffer) x *= scale;
    return target;
}

// Scans backwards for the last sample above about 0.0032 times the peak, then keeps 10 ms more and
// at least 50 ms in total: at 44100 Hz a last loud sample at 1000 gives 1441, raised to 2205. It
// never lengthens a buffer.
void TrimSilentEnd(Buffer& buffer, float peak, int sampleRate) {
    const auto threshold = static_cast<float>(peak * std::pow(10.0, kSilenceDb / 20.0));
    std::size_t last = 0;
    for (std::size_t i = buffer.size(); i-- > 0;) {
        if (std::fabs(buffer[i]) > threshold) {
            last = i;
            break;
        }
    }
    const auto keep = std::max(last + static_cast<std::size_t>(0.01 * sampleRate),
                               static_cast<std::size_t>(kMinEffectSeconds * sampleRate));
    if (keep < buffer.size()) buffer.resize(keep);
}

// Raised-cosine fades, each at most a quarter of the clip; the peak is brought back to `peak` after
// them, since a fade-in over a sharp attack takes a little off the top.
void Fade(Buffer& buffer, double fadeIn, double fadeOut, int sampleRate, float peak) {
    // The cap keeps the two fades from overlapping in short clips. A fade of zero length skips its
    // loop, and with it the division by `in` or `out`.
    const std::size_t quarter = buffer.size() / 4;
    const std::size_t in = std::min(quarter, static_cast<std::size_t>(fadeIn * sampleRate));
    const std::size_t out = std::min(quarter, static_cast<std::size_t>(fadeOut * sampleRate));
    for (std::size_t i = 0; i < in; ++i)
        buffer[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / in));
    for (std::size_t i = 0; i < out; ++i)
        buffer[buffer.size() - 1 - i] *=
            static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / out));
    float now = 0.0f;
    for (float x : buffer) now = std::max(now, std::fabs(x));
    if (now > 0.0f && peak > 0.0f)
        for (float& x : buffer) x *= peak / now;
}

// Echo and reverb run side by side on their own buses, neither feeding the other, and are added on
// top of the full dry signal. Both processors are built afresh per call, so nothing rings over
// from an earlier sound.
Buffer Mix(const Buffer& dry, const Buffer& echoBus, const Buffer& reverbBus, const MasterSpec& master,
           int sampleRate, bool circular) {
    Buffer out = dry;
    if (master.echo.enabled) {
        Echo echo(master.echo.delay, master.echo.feedback, sampleRate);
        AddScaled(out, Wet(echoBus, circular, [&](float x) { return echo.Process(x); }),
                  static_cast<float>(master.echo.mix));
    }
    if (master.reverb.enabled) {
        Reverb reverb(master.reverb.room, master.reverb.damp, sampleRate);
        AddScaled(out, Wet(reverbBus, circular, [&](float x) { return reverb.Process(x); }),
                  static_cast<float>(master.reverb.mix));
    }
    return out;
}

double TailSeconds(const MasterSpec& master, int sampleRate) {
    double tail = 0.0;
    if (master.echo.enabled) tail = Echo(master.echo.delay, master.echo.feedback, sampleRate).TailSeconds();
    if (master.reverb.enabled)
        tail += Reverb(master.reverb.room, master.reverb.damp, sampleRate).TailSeconds();
    return std::min(tail, 6.0);
}

Buffer RenderEffect(const SoundDescriptor& descriptor) {
    const int rate = descriptor.sampleRate;
    const MasterSpec& master = descriptor.master;
    Buffer dry;
    for (std::size_t i = 0; i < descriptor.effect.layers.size(); ++i) {
        const VoiceSpec& layer = descriptor.effect.layers[i];
        VoiceInstance instance;
        instance.gate = layer.duration;
        instance.seed = MixSeed(descriptor.seed, i);
        VoiceRenderer::Render(layer, instance, rate, dry);
    }
    const bool fixedLength = descriptor.effect.length > 0.0;
    // Render has grown `dry` to the end of the longest layer. Without a set length the tail is
    // added, so 0.5 s of layers and 1.2 s of tail give 1.7 s; a set length cuts or pads instead
    // and is not trimmed later.
    const auto length = static_cast<std::size_t>(
        std::ceil((fixedLength ? descriptor.effect.length
                               : static_cast<double>(dry.size()) / rate + TailSeconds(master, rate)) *
                  rate));
    dry.resize(length, 0.0f);
    Buffer out = Mix(dry, dry, dry, master, rate, false);
    MasterFilter(out, master, rate, false);
    // The offset has to go before the peak is measured, or it would count towards the level. The
    // fade follows the trim, since the trim can cut where the sound is not yet zero.
    RemoveDc(out, rate, false);
    const float peak = LimitAndNormalise(out, master);
    if (!fixedLength && peak > 0.0f) TrimSilentEnd(out, peak, rate);
    Fade(out, master.fadeIn, master.fadeOut, rate, peak);
    return out;
}

Buffer RenderMusic(const SoundDescriptor& descriptor) {
    const int rate = descriptor.sampleRate;
    const MusicDescriptor& music = descriptor.music;
    const MasterSpec& master = descriptor.master;
    const double secondsPerBeat = 60.0 / music.tempo;
    // Tempo 100 makes a beat 0.6 s, so 8 bars of 4 beats last 19.2 s, or 846720 samples at 44100
    // Hz.
    const double loopSeconds = static_cast<double>(music.bars) * music.beatsPerBar * secondsPerBeat;
    const auto loopSamples = static_cast<std::size_t>(std::lround(loopSeconds * rate));

    auto swung = [&](double beat) {
        const double within = beat - std::floor(beat);
        // Only notes halfway through a beat are delayed: a swing of 1 moves 0.5 to 0.667, the
        // triplet position, and 0.2 moves it to 0.533.
        if (music.swing > 0.0 && std::fabs(within - 0.5) < 1e-6) beat += music.swing / 6.0;
        return beat;
    };

    Buffer dry(loopSamples, 0.0f);
    Buffer echoBus(loopSamples, 0.0f);
    Buffer reverbBus(loopSamples, 0.0f);
    Buffer scratch;
    // A pattern plays the same note many times; each distinct sounding (instrument layer, pitch, gate)
    // is rendered once at unit gain and laid in wherever it occurs, as a sampler would.
    std::map<NoteKey, Buffer> rendered;
    for (std::size_t ti = 0; ti < music.tracks.size(); ++ti) {
        const Track& track = music.tracks[ti];
        const Instrument& instrument = music.instruments.at(track.instrument);
        // Seeded from the instrument's name, not the track index, so a cached voice fits each
        // track that uses the instrument.
        const std::uint64_t instrumentSeed = MixSeed(descriptor.seed, NameHash(track.instrument));
        scratch.assign(loopSamples, 0.0f);
        for (const NoteEvent& note : track.notes) {
            const auto offset =
                static_cast<std::size_t>(std::lround(swung(note.beat) * secondsPerBeat * rate));
            const auto gain = static_cast<float>(note.velocity * track.gain * instrument.gain);
            for (int pitch : note.pitches) {
                for (std::size_t li = 0; li < instrument.layers.size(); ++li) {
                    const VoiceSpec& layer = instrument.layers[li];
                    // A layer with its own duration ignores the written note length. Otherwise
                    // legato scales it: one beat of 0.6 s with a legato of 0.9 is held for 0.54 s.
                    const double gate = layer.duration > 0.0
                                            ? layer.duration
                                            : note.length * secondsPerBeat * instrument.legato;
                    const NoteKey key{track.instrument, li, pitch, std::lround(gate * rate)};
                    auto found = rendered.find(key);
                    if (found == rendered.end()) {
                        VoiceInstance instance;
                        instance.gate = gate;
                        instance.noteFreq = Synth::MidiToHz(pitch);
                        instance.seed =
                            MixSeed(MixSeed(MixSeed(instrumentSeed, li), static_cast<std::uint64_t>(pitch)),
                                    static_cast<std::uint64_t>(key.gateSamples));
                        Buffer voice;
                        VoiceRenderer::Render(layer, instance, rate, voice);
                        found = rendered.emplace(key, std::move(voice)).first;
                    }
                    AddAt(scratch, found->second, offset, gain);
                }
            }
        }
        // The dry bus takes the track at full level whatever its sends are.
        AddScaled(dry, scratch, 1.0f);
        AddScaled(echoBus, scratch, static_cast<float>(instrument.echoSend));
        AddScaled(reverbBus, scratch, static_cast<float>(instrument.reverbSend));
    }

    // Tails may have left the three buses at different lengths; both branches make them equal
    // before mixing. The extra time of a piece that plays once gives echo and reverb room to ring
    // out.
    if (music.loop) {
        for (Buffer* bus : {&dry, &echoBus, &reverbBus}) Wrap(*bus, loopSamples);
    } else {
        const auto total = static_cast<std::size_t>(std::ceil((loopSeconds + music.tail) * rate));
        for (Buffer* bus : {&dry, &echoBus, &reverbBus}) bus->resize(total, 0.0f);
    }
    Buffer out = Mix(dry, echoBus, reverbBus, master, rate, music.loop);
    MasterFilter(out, master, rate, music.loop);
    RemoveDc(out, rate, music.loop);
    const float peak = LimitAndNormalise(out, master);
    // A loop is neither trimmed nor faded, since that would break its length or its seam.
    if (!music.loop) {
        if (peak > 0.0f) TrimSilentEnd(out, peak, rate);
        Fade(out, master.fadeIn, master.fadeOut, rate, peak);
    }
    return out;
}

std::string LastPart(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// Equal temperament around A4: 69 gives 440 Hz, 81 gives 880 and 60 about 261.63.
double Synth::MidiToHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

AudioClip Synth::Render(const SoundDescriptor& descriptor, std::string name) {
    Buffer samples = descriptor.kind == SoundKind::Music ? RenderMusic(descriptor) : RenderEffect(descriptor);
    return AudioClip(std::move(name), descriptor.sampleRate, 1, std::move(samples));
}

AudioClip Synth::Load(std::string_view resPath) {
    return Render(SoundDescriptorParser::Load(resPath), LastPart(resPath));
}

}  // namespace engine
