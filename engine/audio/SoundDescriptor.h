#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

// The parsed form of a sound descriptor file (resources/Sound/**.json). SoundDescriptorParser makes
// these from JSON and checks every value; Synth renders them. Times are in seconds, frequencies in Hz,
// gains linear, pitches in semitones, music positions in beats.

enum class Waveform { Sine, Square, Saw, Triangle, Noise, PinkNoise, BrownNoise };
// How a ramp moves from its start to its end value over t in 0..1.
enum class RampCurve { Linear, Exponential, EaseIn, EaseOut };
enum class FilterType { LowPass, HighPass, BandPass, Notch };

// A value that moves from `from` to `to` over `time` seconds (0: the voice's whole length) and then
// stays at `to`. A constant is a ramp with from == to.
struct Ramp {
    double from = 0.0;
    double to = 0.0;
    RampCurve curve = RampCurve::Linear;
    double time = 0.0;
};

// Attack rises linearly to 1, decay falls to the sustain level, which holds until the gate closes; the
// release then falls to exactly 0 from wherever the envelope was.
struct Envelope {
    double attack = 0.002;
    double decay = 0.1;
    double sustain = 0.0;
    double release = 0.05;
};

struct FilterSpec {
    bool enabled = false;
    FilterType type = FilterType::LowPass;
    Ramp cutoff{1000.0, 1000.0};
    double q = 0.707;
};

struct VibratoSpec {
    double rate = 0.0;   // Hz
    double depth = 0.0;  // semitones, peak
    double delay = 0.0;  // seconds before it starts, then faded in over the same time
};

struct TremoloSpec {
    double rate = 0.0;
    double depth = 0.0;  // 0..1 of the level taken away at the trough
};

// Phase modulation by a sine at `ratio` times the voice frequency; the index moves linearly from
// `index` to `indexEnd` over the voice.
struct FmSpec {
    bool enabled = false;
    double ratio = 1.0;
    double index = 0.0;
    double indexEnd = 0.0;
};

// One oscillator of the voice at `ratio` times its frequency. High partials of struck metal die first:
// each partial is also damped by exp(-damping x ratio x t).
struct Partial {
    double ratio = 1.0;
    double gain = 1.0;
};

struct CrushSpec {
    int bits = 16;
    double rate = 0.0;  // sample-and-hold rate in Hz; 0 keeps every sample
};

// Plays a layer `count` times, `interval` apart; each copy may be shifted in time and pitch at random
// (seeded, so the same file always sounds the same), climb by `pitchStep` semitones and lose level by
// the factor `gainDecay` per copy.
struct RepeatSpec {
    int count = 1;
    double interval = 0.0;
    double jitter = 0.0;       // +- seconds
    double pitchJitter = 0.0;  // +- semitones
    double pitchStep = 0.0;
    double gainDecay = 1.0;
    double gainJitter = 0.0;  // +- fraction of the gain
};

// One voice: an oscillator or noise source through its own shaping, filter and envelope.
struct VoiceSpec {
    Waveform wave = Waveform::Sine;
    double start = 0.0;
    double gain = 1.0;
    // Gate length: the envelope's release starts here, so a struck sound (sustain 0) keeps its gate
    // open for attack + decay. In an instrument, 0 means "the note's length".
    double duration = 0.0;
    // Effects: the frequency in Hz. Instruments: when hasFreq is false, the note's frequency times
    // `ratio`, detuned by `detune` cents and bent from `bend` semitones to 0 over `bendTime`.
    bool hasFreq = false;
    Ramp freq{440.0, 440.0};
    double ratio = 1.0;
    double detune = 0.0;
    double bend = 0.0;
    double bendTime = 0.0;
    double duty = 0.5;
    Envelope env;
    VibratoSpec vibrato;
    TremoloSpec tremolo;
    FmSpec fm;
    std::vector<Partial> partials;  // empty: one partial of ratio 1
    double damping = 0.0;
    FilterSpec filter;
    double drive = 0.0;  // 0..1 soft saturation
    CrushSpec crush;
    RepeatSpec repeat;
};

struct EchoSpec {
    bool enabled = false;
    double delay = 0.25;
    double feedback = 0.3;
    double mix = 0.3;
};

struct ReverbSpec {
    bool enabled = false;
    double room = 0.5;
    double damp = 0.5;
    double mix = 0.25;
};

// What every rendered clip goes through at the end.
struct MasterSpec {
    FilterSpec filter;
    double drive = 0.0;
    EchoSpec echo;
    ReverbSpec reverb;
    // Peaks above this share of full scale are bent down smoothly before normalising; 1 turns it off.
    double limit = 0.8;
    double peakDb = -1.0;
    double fadeIn = 0.002;
    double fadeOut = 0.02;
};

struct EffectDescriptor {
    std::vector<VoiceSpec> layers;
    // 0: as long as the longest layer plus the echo and reverb tails, with the silent end trimmed.
    double length = 0.0;
};

struct Instrument {
    std::vector<VoiceSpec> layers;
    double gain = 1.0;
    // Share of each note's length that the gate stays open.
    double legato = 0.9;
    double echoSend = 0.0;
    double reverbSend = 0.3;
};

// A note (or chord, or rest when `pitches` is empty) of a track, at a position in beats.
struct NoteEvent {
    double beat = 0.0;
    double length = 1.0;
    std::vector<int> pitches;  // MIDI numbers
    double velocity = 0.8;
};

struct Track {
    std::string instrument;
    std::vector<NoteEvent> notes;
    double gain = 1.0;
};

struct MusicDescriptor {
    double tempo = 120.0;
    int beatsPerBar = 4;
    int bars = 8;
    // 0..1: how far the off-beat eighths move towards the last triplet (1 = full triplet feel).
    double swing = 0.0;
    bool loop = true;
    // Extra time after the last bar of music that plays once, for its last notes to ring out.
    double tail = 1.5;
    std::map<std::string, Instrument> instruments;
    std::vector<Track> tracks;
};

enum class SoundKind { Effect, Music };

struct SoundDescriptor {
    SoundKind kind = SoundKind::Effect;
    std::uint64_t seed = 1;
    int sampleRate = 44100;
    MasterSpec master;
    EffectDescriptor effect;
    MusicDescriptor music;
};

}  // namespace engine
