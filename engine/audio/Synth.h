#pragma once
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundDescriptor.h"

namespace engine {

// Turns sound descriptors into PCM. Everything is computed from the descriptor alone (noise and
// jitter come from generators seeded by the file's "seed"), so a descriptor renders to the same
// samples every time.
//
// Every clip is finished the same way: the DC offset is removed, peaks above the limit are bent down
// by a soft knee, the whole is normalised to the descriptor's peak (-1 dBFS unless it says otherwise),
// and effects get short fades at both ends so that they never click. Effects end where their sound
// has died away (60 dB under the peak) unless a length is given.
//
// Music that loops is rendered as a circle: whatever rings past the end of the last bar (release
// tails, echo, reverb) is laid over the first bars, and the filters run once round the loop before the
// pass that is kept, so the last sample leads into the first as any two neighbours do. Music that
// plays once keeps its tail and fades out at the end.
class Synth {
  public:
    static AudioClip Render(const SoundDescriptor& descriptor, std::string name);
    // Loads the descriptor at `resPath` ("Sound/SoundFx/UI/Common_button") and renders it; the clip is
    // named after the last part of the path. Throws ResourceError (SoundDescriptorError for bad values).
    static AudioClip Load(std::string_view resPath);

    static double MidiToHz(int midi);
};

}  // namespace engine
