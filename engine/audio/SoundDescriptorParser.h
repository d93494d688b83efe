#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/audio/SoundDescriptor.h"

namespace engine {

// Reads sound descriptor files. Every value is checked (kind, range, known key), so a typo in a file
// fails loudly with SoundDescriptorError instead of sounding wrong.
//
// An effect:
//   {"kind": "effect", "seed": 3, "layers": [{"wave": "noise", "duration": 0.2,
//     "env": {"attack": 0.005, "decay": 0.15}, "filter": {"type": "bandpass", "cutoff": {"from": 600,
//     "to": 3000, "curve": "exp"}, "q": 1.2}}, ...], "echo": {...}, "reverb": {...}}
// A music pattern:
//   {"kind": "music", "tempo": 100, "bars": 8, "swing": 0.2, "loop": true,
//    "instruments": {"lead": {"layers": [{"wave": "square", "duty": 0.3, "env": {...}}], "gain": 0.5}},
//    "tracks": [{"instrument": "lead", "notes": "E5/1 G5/0.5 r/0.5 | C5+E5+G5/2"},
//               {"instrument": "kick", "pattern": "x...x...x...x...", "step": 0.25, "repeat": 8}]}
// Note tokens are pitch[+pitch...][/beats][!|?]: a name with octave (C4, F#3, Bb2) or a MIDI number,
// "r" or "-" for a rest; the length carries over from the token before (1 beat at first); "!" accents
// and "?" softens. "|" only helps the eye. Pattern steps are "X" (accent), "x" (hit), "o" (soft),
// "." or "-" (rest), "|" (ignored).
class SoundDescriptorParser {
  public:
    // `resPath` and `file` only name the source in error messages.
    static SoundDescriptor Parse(const nlohmann::ordered_json& json, std::string_view resPath,
                                 const std::filesystem::path& file = {});
    // Loads "Sound/..." through Resources; a missing or malformed file throws ResourceError.
    static SoundDescriptor Load(std::string_view resPath);

    // MIDI number of a note name ("A4" = 69, "C-1" = 0) or of a decimal MIDI number; -1 when it is
    // neither or lies outside 0..127.
    static int ParsePitch(std::string_view text);
};

}  // namespace engine
