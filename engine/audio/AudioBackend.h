#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

// What actually makes the sound. AudioChannel forwards every change to the backend of the audio system,
// so a backend only mirrors channel state: the null backend records it, the SDL_mixer backend turns it
// into mixer calls. Channels are numbered 0..count-1 in the order the audio system made them.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // The number of channels in use changed (grown by AudioSystem::CreateChannels, 0 after
    // RemoveAllChannels). Channels beyond the count are stopped and forgotten.
    virtual void SetChannelCount(int count) = 0;
    // The channel stops and holds `clip` (nullptr: none). The backend may keep the pointer for as long
    // as the channel holds it, to convert the PCM once.
    virtual void SetClip(int channel, const std::shared_ptr<const AudioClip>& clip) = 0;
    // 0..1, already clamped.
    virtual void SetVolume(int channel, float volume) = 0;
    // Takes effect at the next Play.
    virtual void SetLoop(int channel, bool loop) = 0;
    // Starts the channel's clip from its beginning; only called when the channel holds a clip.
    virtual void Play(int channel) = 0;
    virtual void Stop(int channel) = 0;
    // False once a clip that does not loop has played to its end.
    virtual bool IsPlaying(int channel) const = 0;
    // The listener's volume, 0..1, applied over every channel; 0 while no listener is attached.
    virtual void SetListenerVolume(float volume) = 0;
    // Called once per frame with the real time that passed, for backends that keep their own clock.
    virtual void Update(float realSeconds) { (void)realSeconds; }
};

}  // namespace engine
