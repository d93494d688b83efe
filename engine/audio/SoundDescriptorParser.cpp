/*
 * Turns the JSON of a sound file into a SoundDescriptor, or throws a SoundDescriptorError at the
 * first value it rejects. Parse builds a Reader for one file; Reader::Read picks the effect or the
 * music branch and descends through the other Read methods, which hand the key path down as text
 * so that Fail can name the place. Note texts and patterns are expanded into NoteEvents as they
 * are read. Where each one ended comes back through endBeat_, so a caller must pick that value up
 * before it reads the next.
 */
#include "engine/audio/SoundDescriptorParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include "engine/audio/SoundDescriptorError.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// An empty path stands for the root of the file, so a key there is reported as "tempo" and not as
// ".tempo".
std::string Join(std::string_view path, std::string_view key) {
    if (path.empty()) return std::string(key);
    return std::string(path) + "." + std::string(key);
}

std::string Index(std::string_view path, std::size_t i) {
    return std::string(path) + "[" + std::to_string(i) + "]";
}

// A stream prints six significant digits and drops trailing zeros, so 0.25 stays "0.25" where
// std::to_string would give "0.250000".
std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Walks one file, keeping the key path of what it reads so that every error can name it.
class Reader {
  public:
    Reader(std::string_view resPath, std::filesystem::path file)
        : resPath_(resPath), file_(std::move(file)) {}

    // Since this does not return, callers can go on with the value they just tested without an
    // else branch, and Choice can end without a return statement.
    [[noreturn]] void Fail(std::string_view key, const std::string& reason) const {
        throw SoundDescriptorError(resPath_, file_, std::string(key), reason);
    }

    // `json` must be an object whose keys are all in `allowed`.
    void CheckObject(const Json& json, std::string_view path,
                     std::initializer_list<std::string_view> allowed) const {
        // Has to come before the lookups: find on a value that is not an object just returns
        // end(), so a list in place of an object would quietly yield the defaults.
        if (!json.is_object()) Fail(path, "must be an object");
        for (const auto& item : json.items()) {
            if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
                Fail(Join(path, item.key()), "unknown key");
        }
    }

    // An absent key gives the fallback, which is not checked against min and max. A key set to
    // null counts as present and fails as not being a number.
    double Num(const Json& obj, std::string_view path, std::string_view key, double fallback, double min,
               double max, bool required = false) const {
        const auto it = obj.find(std::string(key));
        if (it == obj.end()) {
            if (required) Fail(Join(path, key), "is required");
            return fallback;
        }
        return NumValue(*it, Join(path, key), min, max);
    }

    double NumValue(const Json& value, const std::string& where, double min, double max) const {
        if (!value.is_number()) Fail(where, "must be a number");
        const double v = value.get<double>();
        // Both limits are inclusive. NaN compares false with everything and would slip through the
        // two comparisons, so isfinite has to catch it.
        if (!std::isfinite(v) || v < min || v > max)
            Fail(where, Number(v) + " is outside " + Number(min) + " .. " + Number(max));
        return v;
    }

    int Int(const Json& obj, std::string_view path, std::string_view key, int fallback, int min, int max,
            bool required = false) const {
        const auto it = obj.find(std::string(key));
        if (it == obj.end()) {
            if (required) Fail(Join(path, key), "is required");
            return fallback;
        }
        const std::string where = Join(path, key);
        // Tests the JSON type and not the value, so 4.0 is refused although it is whole.
        if (!it->is_number_integer()) Fail(where, "must be a whole number");
        // Compared as 64 bits before narrowing, so 4294967297 is reported as out of range instead
        // of turning into 1.
        const auto v = it->get<std::int64_t>();
        if (v < min || v > max)
            Fail(where,
                 std::to_string(v) + " is outside " + std::to_string(min) + " .. " + std::to_string(max));
        return static_cast<int>(v);
    }

    bool Bool(const Json& obj, std::string_view path, std::string_view key, bool fallback) const {
        const auto it = obj.find(std::string(key));
        if (it == obj.end()) return fallback;
        if (!it->is_boolean()) Fail(Join(path, key), "must be true or false");
        return it->get<bool>();
    }

    // An absent optional key and an empty text both come back as "". A caller that must tell them
    // apart has to look the key up itself, as Choice does.
    std::string Text(const Json& obj, std::string_view path, std::string_view key, bool required) const {
        const auto it = obj.find(std::string(key));
        if (it == obj.end()) {
            if (required) Fail(Join(path, key), "is required");
            return {};
        }
        if (!it->is_string()) Fail(Join(path, key), "must be a text");
        return it->get<std::string>();
    }

    template <class E>
    E Choice(const Json& obj, std::string_view path, std::string_view key, E fallback,
             std::initializer_list<std::pair<std::string_view, E>> choices, bool required = false) const {
        const std::string text = Text(obj, path, key, required);
        // Only a missing key gives the fallback; an empty text that is present goes on to the
        // comparison like any other text.
        if (text.empty() && obj.find(std::string(key)) == obj.end()) return fallback;
        for (const auto& [name, value] : choices)
            if (name == text) return value;
        std::string list;
        // The message lists the names in the order of the table: kind "sfx" gives "sfx" is not one
        // of effect, music.
        for (const auto& choice : choices) list += (list.empty() ? "" : ", ") + std::string(choice.first);
        Fail(Join(path, key), "\"" + text + "\" is not one of " + list);
    }

    // A number, or {"from", "to", "curve", "time"}.
    Ramp ReadRamp(const Json& value, const std::string& where, double min, double max) const {
        Ramp ramp;
        if (value.is_number()) {
            // A plain number becomes a constant ramp: 440 gives from = to = 440 with the default
            // curve and time.
            ramp.from = ramp.to = NumValue(value, where, min, max);
            return ramp;
        }
        CheckObject(value, where, {"from", "to", "curve", "time"});
        ramp.from = Num(value, where, "from", 0.0, min, max, true);
        // Must follow the reading of from, which is its fallback: {"from": 200} alone holds 200
        // throughout.
        ramp.to = Num(value, where, "to", ramp.from, min, max);
        ramp.curve = Choice<RampCurve>(value, where, "curve", RampCurve::Linear,
                                       {{"linear", RampCurve::Linear},
                                        {"exp", RampCurve::Exponential},
                                        {"in", RampCurve::EaseIn},
                                        {"out", RampCurve::EaseOut}});
        if (ramp.curve == RampCurve::Exponential && (ramp.from <= 0.0 || ramp.to <= 0.0))
            Fail(where + ".curve", "\"exp\" needs from and to above 0");
        ramp.time = Num(value, where, "time", 0.0, 0.0, 60.0);
        return ramp;
    }

    Envelope ReadEnvelope(const Json& value, const std::string& where) const {
        CheckObject(value, where, {"attack", "decay", "sustain", "release"});
        // The struct's own defaults serve as fallbacks, so {"attack": 0.01} keeps decay 0.1,
        // sustain 0 and release 0.05.
        Envelope env;
        env.attack = Num(value, where, "attack", env.attack, 0.0, 10.0);
        env.decay = Num(value, where, "decay", env.decay, 0.0, 30.0);
        env.sustain = Num(value, where, "sustain", env.sustain, 0.0, 1.0);
        env.release = Num(value, where, "release", env.release, 0.0, 10.0);
        return env;
    }

    FilterSpec ReadFilter(const Json& value, const std::string& where) const {
        CheckObject(value, where, {"type", "cutoff", "q"});
        FilterSpec filter;
        // The presence of the object is the switch. There is no "enabled" key, so a file goes
        // without a filter by leaving the object out.
        filter.enabled = true;
        filter.type = Choice<FilterType>(value, where, "type", FilterType::LowPass,
                                         {{"lowpass", FilterType::LowPass},
                                          {"highpass", FilterType::HighPass},
                                          {"bandpass", FilterType::BandPass},
                                          {"notch", FilterType::Notch}},
                                         true);
        const auto cutoff = value.find("cutoff");
        // Checked here because ReadRamp takes the value itself, and the end iterator must not be
        // dereferenced.
        if (cutoff == value.end()) Fail(where + ".cutoff", "is required");
        // The upper limit of 22000 Hz stays below 22050, half of the lowest sample rate that Read
        // accepts.
        filter.cutoff = ReadRamp(*cutoff, where + ".cutoff", 10.0, 22000.0);
        filter.q = Num(value, where, "q", filter.q, 0.1, 30.0);
        return filter;
    }

    // Serves effect layers and instrument voices alike. With inInstrument set, duration and freq
    // may be left out, because the note being played can supply both; an effect has no note to
    // take them from.
    VoiceSpec ReadVoice(const Json& value, const std::string& where, bool inInstrument) const {
        CheckObject(value, where,
                    {"wave",     "start",    "gain",   "duration", "freq",    "ratio",   "detune",
                     "bend",     "bendTime", "duty",   "env",      "vibrato", "tremolo", "fm",
                     "partials", "damping",  "filter", "drive",    "crush",   "repeat"});
        VoiceSpec voice;
        voice.wave = Choice<Waveform>(value, where, "wave", Waveform::Sine,
                                      {{"sine", Waveform::Sine},
                                       {"square", Waveform::Square},
                                       {"saw", Waveform::Saw},
                                       {"triangle", Waveform::Triangle},
                                       {"noise", Waveform::Noise},
                                       {"pink", Waveform::PinkNoise},
                                       {"brown", Waveform::BrownNoise}},
                                      true);
        const bool noise = voice.wave == Waveform::Noise || voice.wave == Waveform::PinkNoise ||
                           voice.wave == Waveform::BrownNoise;
        voice.start = Num(value, where, "start", 0.0, 0.0, 60.0);
        voice.gain = Num(value, where, "gain", 1.0, 0.0, 4.0);
        voice.duration = Num(value, where, "duration", 0.0, 0.0, 60.0, !inInstrument);
        // Num has to let 0 through, since it is valid in an instrument, so an effect needs this
        // further test.
        if (!inInstrument && voice.duration <= 0.0) Fail(where + ".duration", "must be above 0");
        if (const auto freq = value.find("freq"); freq != value.end()) {
            voice.hasFreq = true;
            voice.freq = ReadRamp(*freq, where + ".freq", 1.0, 20000.0);
        } else if (!inInstrument && !noise) {
            // Reads the wave name again to quote it as the file spells it. The key is sure to
            // exist, because Choice required it above.
            Fail(where + ".freq", "is required for a " + Text(value, where, "wave", true) + " wave");
        }
        voice.ratio = Num(value, where, "ratio", 1.0, 0.01, 32.0);
        voice.detune = Num(value, where, "detune", 0.0, -1200.0, 1200.0);
        voice.bend = Num(value, where, "bend", 0.0, -48.0, 48.0);
        voice.bendTime = Num(value, where, "bendTime", 0.0, 0.0, 10.0);
        voice.duty = Num(value, where, "duty", 0.5, 0.05, 0.95);
        if (const auto env = value.find("env"); env != value.end())
            voice.env = ReadEnvelope(*env, where + ".env");
        if (const auto vib = value.find("vibrato"); vib != value.end()) {
            const std::string at = where + ".vibrato";
            CheckObject(*vib, at, {"rate", "depth", "delay"});
            // These fallbacks differ from the zeros in VibratoSpec: an empty "vibrato" object
            // means 5 Hz at 0.2 semitones, while leaving the key out means rate and depth 0.
            // Tremolo below works the same way with 6 Hz and 0.5.
            voice.vibrato.rate = Num(*vib, at, "rate", 5.0, 0.0, 40.0);
            voice.vibrato.depth = Num(*vib, at, "depth", 0.2, 0.0, 12.0);
            voice.vibrato.delay = Num(*vib, at, "delay", 0.0, 0.0, 10.0);
        }
        if (const auto trem = value.find("tremolo"); trem != value.end()) {
            const std::string at = where + ".tremolo";
            CheckObject(*trem, at, {"rate", "depth"});
            voice.tremolo.rate = Num(*trem, at, "rate", 6.0, 0.0, 60.0);
            voice.tremolo.depth = Num(*trem, at, "depth", 0.5, 0.0, 1.0);
        }
        if (const auto fm = value.find("fm"); fm != value.end()) {
            const std::string at = where + ".fm";
            CheckObject(*fm, at, {"ratio", "index", "indexEnd"});
            voice.fm.enabled = true;
            voice.fm.ratio = Num(*fm, at, "ratio", 1.0, 0.01, 32.0, true);
            voice.fm.index = Num(*fm, at, "index", 1.0, 0.0, 50.0, true);
            // Read after index, which is its fallback, so a file without indexEnd gets a constant
            // index.
            voice.fm.indexEnd = Num(*fm, at, "indexEnd", voice.fm.index, 0.0, 50.0);
        }
        if (const auto partials = value.find("partials"); partials != value.end()) {
            const std::string at = where + ".partials";
            // An empty list is refused because an empty vector in VoiceSpec already stands for the
            // single default partial.
            if (!partials->is_array() || partials->empty()) Fail(at, "must be a list of [ratio, gain] pairs");
            for (std::size_t i = 0; i < partials->size(); ++i) {
                const Json& pair = (*partials)[i];
                const std::string pairAt = Index(at, i);
                if (!pair.is_array() || pair.size() != 2) Fail(pairAt, "must be [ratio, gain]");
                // The error path goes down to the single number: layers[0].partials[2][1] is the
                // gain of the third pair.
                voice.partials.push_back(Partial{NumValue(pair[0], pairAt + "[0]", 0.01, 64.0),
                                                 NumValue(pair[1], pairAt + "[1]", 0.0, 4.0)});
            }
        }
        voice.damping = Num(value, where, "damping", 0.0, 0.0, 200.0);
        if (const auto filter = value.find("filter"); filter != value.end())
            voice.filter = ReadFilter(*filter, where + ".filter");
        voice.drive = Num(value, where, "drive", 0.0, 0.0, 1.0);
        if (const auto crush = value.find("crush"); crush != value.end()) {
            const std::string at = where + ".crush";
            CheckObject(*crush, at, {"bits", "rate"});
            voice.crush.bits = Int(*crush, at, "bits", 16, 1, 16);
            voice.crush.rate = Num(*crush, at, "rate", 0.0, 0.0, 48000.0);
        }
        if (const auto rep = value.find("repeat"); rep != value.end()) {
            const std::string at = where + ".repeat";
            CheckObject(
                *rep, at,
                {"count", "interval", "jitter", "pitchJitter", "pitchStep", "gainDecay", "gainJitter"});
            voice.repeat.count = Int(*rep, at, "count", 1, 1, 256, true);
            voice.repeat.interval = Num(*rep, at, "interval", 0.0, 0.0, 10.0, true);
            voice.repeat.jitter = Num(*rep, at, "jitter", 0.0, 0.0, 1.0);
            voice.repeat.pitchJitter = Num(*rep, at, "pitchJitter", 0.0, 0.0, 24.0);
            voice.repeat.pitchStep = Num(*rep, at, "pitchStep", 0.0, -24.0, 24.0);
            voice.repeat.gainDecay = Num(*rep, at, "gainDecay", 1.0, 0.0, 2.0);
            voice.repeat.gainJitter = Num(*rep, at, "gainJitter", 0.0, 0.0, 1.0);
        }
        return voice;
    }

    // Takes its keys from the root of the file, beside "kind" and "seed", so the error paths start
    // at "filter" or "echo". The root's key check has already been made by Read; effect only
    // chooses the default fades.
    void ReadMaster(const Json& json, MasterSpec& master, bool effect) const {
        if (const auto filter = json.find("filter"); filter != json.end())
            master.filter = ReadFilter(*filter, "filter");
        master.drive = Num(json, "", "drive", 0.0, 0.0, 1.0);
        if (const auto echo = json.find("echo"); echo != json.end()) {
            CheckObject(*echo, "echo", {"delay", "feedback", "mix"});
            master.echo.enabled = true;
            master.echo.delay = Num(*echo, "echo", "delay", 0.25, 0.01, 2.0, true);
            master.echo.feedback = Num(*echo, "echo", "feedback", 0.3, 0.0, 0.9);
            master.echo.mix = Num(*echo, "echo", "mix", 0.3, 0.0, 1.0);
        }
        if (const auto reverb = json.find("reverb"); reverb != json.end()) {
            CheckObject(*reverb, "reverb", {"room", "damp", "mix"});
            master.reverb.enabled = true;
            master.reverb.room = Num(*reverb, "reverb", "room", 0.5, 0.0, 1.0);
            master.reverb.damp = Num(*reverb, "reverb", "damp", 0.5, 0.0, 1.0);
            master.reverb.mix = Num(*reverb, "reverb", "mix", 0.25, 0.0, 1.0);
        }
        master.limit = Num(json, "", "limit", master.limit, 0.1, 1.0);
        // The top value of -0.1 dB is a factor of about 0.989, so a file cannot ask for a peak at
        // full scale.
        master.peakDb = Num(json, "", "peakDb", master.peakDb, -24.0, -0.1);
        // Music defaults to no fade-in and a fade-out of 0.5 s, while an effect keeps the 0.002 s
        // and 0.02 s of MasterSpec. A value in the file overrides either.
        master.fadeIn = Num(json, "", "fadeIn", effect ? master.fadeIn : 0.0, 0.0, 2.0);
        master.fadeOut = Num(json, "", "fadeOut", effect ? master.fadeOut : 0.5, 0.0, 5.0);
    }

    // Tokens are split at white space: pitches joined by +, then an optional /length in beats,
    // then an optional ! or ? for loud or soft. From beat 0, "C4 E4/0.5 r G4+B4/2!" gives 60 at 0
    // for 1 beat, 64 at 1 for 0.5, a rest of 0.5, and the chord 67 and 71 at 2 for 2 beats with
    // velocity 1. It ends at beat 4.
    std::vector<NoteEvent> ReadNotes(const std::string& text, const std::string& where,
                                     double startBeat) const {
        std::vector<NoteEvent> notes;
        std::istringstream in(text);
        std::string token;
        double beat = startBeat;
        // Kept outside the loop so that a length carries over to the following tokens until
        // another /length changes it. Each call starts again from 1, so every pass of a repeated
        // track is timed alike.
        double length = 1.0;
        for (int index = 1; in >> token; ++index) {
            // A bar line takes no time and is not compared with beatsPerBar, but it does count in
            // the token number shown in errors.
            if (token == "|") continue;
            // Composed before the accent mark is stripped, so the message shows the token as
            // written.
            const std::string at = where + " (token " + std::to_string(index) + " \"" + token + "\")";
            NoteEvent note;
            // The mark has to come off before the length is parsed, or strtod would stop at it and
            // "C4/2!" would be refused.
            if (!token.empty() && (token.back() == '!' || token.back() == '?')) {
                note.velocity = token.back() == '!' ? 1.0 : 0.5;
                token.pop_back();
            }
            std::string pitchPart = token;
            if (const auto slash = token.find('/'); slash != std::string::npos) {
                pitchPart = token.substr(0, slash);
                const std::string lengthText = token.substr(slash + 1);
                char* end = nullptr;
                const double value = std::strtod(lengthText.c_str(), &end);
                // The parse must reach the end of the text, or "1.5x" would pass as 1.5. Fractions
                // fail here too: in "C4/1/2" strtod stops at the second slash.
                if (lengthText.empty() || *end != '\0' || !std::isfinite(value) || value <= 0.0 ||
                    value > 64.0)
                    Fail(at, "length \"" + lengthText + "\" must be a number of beats above 0");
                length = value;
            }
            if (pitchPart != "r" && pitchPart != "-") {
                std::size_t from = 0;
                for (;;) {
                    const std::size_t plus = pitchPart.find('+', from);
                    // Without a further + the count is npos, which substr takes as "to the end". A
                    // trailing + as in "C4+" leaves an empty name, which ParsePitch answers with
                    // -1.
                    const std::string name =
                        pitchPart.substr(from, plus == std::string::npos ? plus : plus - from);
                    const int midi = SoundDescriptorParser::ParsePitch(name);
                    if (midi < 0) Fail(at, "\"" + name + "\" is not a pitch (C4, F#3, Bb2 or a MIDI number)");
                    note.pitches.push_back(midi);
                    if (plus == std::string::npos) break;
                    from = plus + 1;
                }
            }
            note.beat = beat;
            note.length = length;
            beat += length;
            // A rest goes through the same length and beat steps as a note, but only moves the
            // beat on and leaves no event behind.
            if (!note.pitches.empty()) notes.push_back(std::move(note));
        }
        // Looks at the beat and not at the list, so a text of rests alone passes with no events,
        // while an empty text or one of bar lines alone is refused.
        if (beat == startBeat) Fail(where, "has no notes");
        // The list cannot tell where trailing rests end, so the end beat is handed back
        // separately.
        endBeat_ = beat;
        return notes;
    }

    // Reads one character per step, each of the same length and on the same pitch. From beat 4
    // with step 0.25, "x.o." gives velocity 0.75 at 4 and 0.45 at 4.5, and ends at beat 5.
    std::vector<NoteEvent> ReadPattern(const std::string& text, const std::string& where, double startBeat,
                                       double step, int pitch) const {
        std::vector<NoteEvent> notes;
        double beat = startBeat;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            // Spaces and bar lines group the steps for the eye and take no time.
            if (c == '|' || c == ' ') continue;
            double velocity = 0.0;
            switch (c) {
                case 'X':
                    velocity = 1.0;
                    break;
                case 'x':
                    velocity = 0.75;
                    break;
                case 'o':
                    velocity = 0.45;
                    break;
                // Both leave velocity at 0, which the test after the switch treats as a rest: no
                // event, but the beat still advances.
                case '.':
                case '-':
                    break;
                default:
                    // The position starts at 1 and counts skipped spaces and bar lines, so it is a
                    // place in the text and not a step number.
                    Fail(where, std::string("step '") + c + "' at " + std::to_string(i + 1) +
                                    " is not X, x, o, . or -");
            }
            if (velocity > 0.0) notes.push_back(NoteEvent{beat, step, {pitch}, velocity});
            beat += step;
        }
        if (beat == startBeat) Fail(where, "has no steps");
        endBeat_ = beat;
        return notes;
    }

    Instrument ReadInstrument(const Json& value, const std::string& where) const {
        CheckObject(value, where, {"layers", "gain", "legato", "echo", "reverb"});
        Instrument instrument;
        const auto layers = value.find("layers");
        // The order of the tests matters: the iterator may be dereferenced only once it is known
        // not to be end().
        if (layers == value.end() || !layers->is_array() || layers->empty())
            Fail(where + ".layers", "must be a list of at least one voice");
        for (std::size_t i = 0; i < layers->size(); ++i)
            instrument.layers.push_back(ReadVoice((*layers)[i], Index(where + ".layers", i), true));
        instrument.gain = Num(value, where, "gain", 1.0, 0.0, 4.0);
        // A share above 1 is allowed and keeps the gate open beyond the note's own length, so that
        // notes can overlap.
        instrument.legato = Num(value, where, "legato", 0.9, 0.05, 4.0);
        // Inside an instrument "echo" and "reverb" are plain send amounts, unlike the objects of
        // the same names at the root.
        instrument.echoSend = Num(value, where, "echo", 0.0, 0.0, 1.0);
        instrument.reverbSend = Num(value, where, "reverb", 0.3, 0.0, 1.0);
        return instrument;
    }

    // Instruments must be read before tracks, because each track's instrument name is looked up
    // among those already stored.
    void ReadMusic(const Json& json, SoundDescriptor& out) const {
        MusicDescriptor& music = out.music;
        music.tempo = Num(json, "", "tempo", 120.0, 30.0, 300.0, true);
        music.beatsPerBar = Int(json, "", "beatsPerBar", 4, 1, 16);
        music.bars = Int(json, "", "bars", 8, 1, 128, true);
        music.swing = Num(json, "", "swing", 0.0, 0.0, 1.0);
        music.loop = Bool(json, "", "loop", true);
        music.tail = Num(json, "", "tail", 1.5, 0.0, 10.0);
        const auto instruments = json.find("instruments");
        if (instruments == json.end() || !instruments->is_object() || instruments->empty())
            Fail("instruments", "must be an object of at least one instrument");
        for (const auto& item : instruments->items())
            music.instruments.emplace(item.key(), ReadInstrument(item.value(), "instruments." + item.key()));

        const auto tracks = json.find("tracks");
        if (tracks == json.end() || !tracks->is_array() || tracks->empty())
            Fail("tracks", "must be a list of at least one track");
        // The room every track has to fit into: 8 bars of 4 beats make 32. It is also the upper
        // limit for a track's start.
        const double loopBeats = static_cast<double>(music.bars) * music.beatsPerBar;
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            const Json& value = (*tracks)[i];
            const std::string where = Index("tracks", i);
            CheckObject(value, where,
                        {"instrument", "notes", "pattern", "step", "pitch", "repeat", "gain", "at"});
            Track track;
            track.instrument = Text(value, where, "instrument", true);
            if (!music.instruments.count(track.instrument))
                Fail(where + ".instrument", "\"" + track.instrument + "\" is not among the instruments");
            track.gain = Num(value, where, "gain", 1.0, 0.0, 4.0);
            const int repeat = Int(value, where, "repeat", 1, 1, 256);
            double beat = Num(value, where, "at", 0.0, 0.0, loopBeats);
            const bool hasNotes = value.contains("notes");
            const bool hasPattern = value.contains("pattern");
            // Equal flags mean that both keys are there or neither is, and both cases are errors.
            if (hasNotes == hasPattern) Fail(where, "needs exactly one of \"notes\" and \"pattern\"");
            // Checked for a track with "notes" as well, though only a pattern uses step and pitch.
            const double step = Num(value, where, "step", 0.25, 1.0 / 64.0, 16.0);
            int pitch = 60;
            // The pitch has to be a JSON text even as a number, such as "36". A missing or empty
            // one keeps 60, which is C4.
            if (const std::string name = Text(value, where, "pitch", false); !name.empty()) {
                pitch = SoundDescriptorParser::ParsePitch(name);
                if (pitch < 0) Fail(where + ".pitch", "\"" + name + "\" is not a pitch");
            }
            const std::string body = Text(value, where, hasNotes ? "notes" : "pattern", true);
            // The text is parsed anew for each pass, starting where the last one ended, so the
            // stored beats are absolute. "C4/2 r/2" with repeat 3 from beat 0 puts notes at 0, 4
            // and 8.
            for (int r = 0; r < repeat; ++r) {
                std::vector<NoteEvent> notes = hasNotes
                                                   ? ReadNotes(body, where + ".notes", beat)
                                                   : ReadPattern(body, where + ".pattern", beat, step, pitch);
                track.notes.insert(track.notes.end(), notes.begin(), notes.end());
                beat = endBeat_;
            }
            // beat includes the "at" offset, all repeats and trailing rests. The margin of 1e-6
            // absorbs the rounding that builds up when lengths such as 0.1 are added many times. A
            // track that ends early is accepted.
            if (beat > loopBeats + 1e-6)
                Fail(where, "lasts " + Number(beat) + " beats, longer than the " + Number(loopBeats) +
                                " beats of " + std::to_string(music.bars) + " bars");
            music.tracks.push_back(std::move(track));
        }
    }

    SoundDescriptor Read(const Json& json) const {
        if (!json.is_object()) Fail("", "must be a JSON object");
        SoundDescriptor out;
        out.kind = Choice<SoundKind>(json, "", "kind", SoundKind::Effect,
                                     {{"effect", SoundKind::Effect}, {"music", SoundKind::Music}}, true);
        // The kind has to be known before the keys are checked, because it decides which are
        // allowed: "tempo" in an effect is an unknown key. "comment" is accepted in both and not
        // read.
        if (out.kind == SoundKind::Effect) {
            CheckObject(json, "",
                        {"kind", "seed", "sampleRate", "layers", "length", "filter", "drive", "echo",
                         "reverb", "limit", "peakDb", "fadeIn", "fadeOut", "comment"});
        } else {
            CheckObject(json, "",
                        {"kind",   "seed",  "sampleRate",  "tempo",  "beatsPerBar", "bars",   "swing",
                         "loop",   "tail",  "instruments", "tracks", "filter",      "drive",  "echo",
                         "reverb", "limit", "peakDb",      "fadeIn", "fadeOut",     "comment"});
        }
        // Int returns an int, so the seed stops at 2147483647, and the minimum of 0 keeps the cast
        // to an unsigned type from wrapping.
        out.seed = static_cast<std::uint64_t>(Int(json, "", "seed", 1, 0, 0x7FFFFFFF));
        out.sampleRate = Int(json, "", "sampleRate", 44100, 44100, 48000);
        // Int can only test a range, so a rate such as 46000 gets past it and is refused here.
        if (out.sampleRate != 44100 && out.sampleRate != 48000) Fail("sampleRate", "must be 44100 or 48000");
        ReadMaster(json, out.master, out.kind == SoundKind::Effect);
        if (out.kind == SoundKind::Effect) {
            const auto layers = json.find("layers");
            if (layers == json.end() || !layers->is_array() || layers->empty())
                Fail("layers", "must be a list of at least one voice");
            for (std::size_t i = 0; i < layers->size(); ++i)
                out.effect.layers.push_back(ReadVoice((*layers)[i], Index("layers", i), false));
            out.effect.length = Num(json, "", "length", 0.0, 0.0, 30.0);
        } else {
            ReadMusic(json, out);
        }
        return out;
    }

  private:
    // An owned copy, so the reader does not depend on the lifetime of the caller's view.
    std::string resPath_;
    std::filesystem::path file_;
    // Where the last note list or pattern ended, in beats.
    mutable double endBeat_ = 0.0;
};

}  // namespace

// Works on JSON already in memory. The two paths serve only the error messages, and an empty file
// path is simply left out of them.
SoundDescriptor SoundDescriptorParser::Parse(const Json& json, std::string_view resPath,
                                             const std::filesystem::path& file) {
    return Reader(resPath, file).Read(json);
}

SoundDescriptor SoundDescriptorParser::Load(std::string_view resPath) {
    const Resources& resources = Resources::Instance();
    // Passes the full path along so that errors name the file on disk besides the resource.
    return Parse(resources.LoadJson(resPath), resPath, resources.FullPath(resPath));
}

// Gives a MIDI number in 0..127, or -1 for any text it cannot read, and leaves the error to the
// caller. A name is a letter, accidentals and an octave: "Bb2" is 11 - 1 = 10, plus (2 + 1) * 12,
// which makes 46.
int SoundDescriptorParser::ParsePitch(std::string_view text) {
    if (text.empty()) return -1;
    // The first character settles the form, so "60b" is refused as a number and is not tried as a
    // name.
    if (std::isdigit(static_cast<unsigned char>(text[0]))) {
        int value = 0;
        for (char c : text) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
            value = value * 10 + (c - '0');
            // Tested after each digit, so a long run of digits leaves before value can overflow.
            if (value > 127) return -1;
        }
        return value;
    }
    // Indexed from A but counted from C, because octave numbers change at C: A4 is 69 and lies
    // above C4 at 60.
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // Only the note letter ignores case. A flat must be a small b, so "bb3" reads as B flat 3, or
    // 58.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    // Accidentals add up and may leave the octave: "Cb4" is 60 - 1 = 59, the same key as B3.
    for (; i < text.size() && (text[i] == '#' || text[i] == 'b'); ++i) semitone += text[i] == '#' ? 1 : -1;
    std::string_view octaveText = text.substr(i);
    bool negative = false;
    if (!octaveText.empty() && octaveText[0] == '-') {
        negative = true;
        octaveText.remove_prefix(1);
    }
    // The octave is exactly one digit after an optional minus, so "C" and "C10" are both refused.
    if (octaveText.empty() || octaveText.size() > 1 ||
        !std::isdigit(static_cast<unsigned char>(octaveText[0])))
        return -1;
    const int octave = (negative ? -1 : 1) * (octaveText[0] - '0');
    // Octave -1 starts at 0, which makes "C-1" the lowest valid name. "G9" gives 10 * 12 + 7 =
    // 127, and "G#9" falls just outside.
    const int midi = (octave + 1) * 12 + semitone;
    return midi >= 0 && midi <= 127 ? midi : -1;
}

}  // namespace engine
