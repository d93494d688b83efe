#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSystem;

// One voice of the mixer: a clip, a volume and a loop flag, played and stopped as a unit. Channels are
// made and owned by the AudioSystem and pass every change on to its current backend, so the same game
// code drives a real device, the null backend of the tests, or nothing at all.
class AudioChannel {
  public:
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    int Index() const { return index_; }

    // Stops the channel: it cannot go on playing a clip it no longer holds. nullptr clears it.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    bool HasClip() const { return clip_ != nullptr; }

    // Clamped to 0..1 (NaN counts as 0), as fades step past the ends; applies at once while playing.
    void SetVolume(float volume);
    float Volume() const { return volume_; }

    // Read at the next Play.
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }

    // From the start of the clip, also when it was already playing. Without a clip nothing sounds.
    void Play();
    void Stop();
    bool IsPlaying() const;

  private:
    friend class AudioSystem;
    AudioChannel(AudioSystem& system, int index) : system_(system), index_(index) {}

    AudioSystem& system_;
    int index_;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
};

}  // namespace engine
