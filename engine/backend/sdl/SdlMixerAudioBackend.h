#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The audio backend that plays through SDL_mixer. Each engine channel is a mixer channel (at least
// kChannels are allocated); a clip's float PCM is converted once to the device's format and played as
// a chunk that stays while any channel holds the clip. Volumes are the channel volume times the
// listener volume, in the mixer's 0..128 steps; looping clips play with loop count -1.
class SdlMixerAudioBackend final : public AudioBackend {
  public:
    static constexpr int kChannels = 31;

    // Opens the audio device; nullptr (with a log line) when there is none, so the caller keeps the
    // null backend and the game runs silent rather than not at all.
    static std::unique_ptr<SdlMixerAudioBackend> Open();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    void SetChannelCount(int count) override;
    void SetClip(int channel, const std::shared_ptr<const AudioClip>& clip) override;
    void SetVolume(int channel, float volume) override;
    void SetLoop(int channel, bool loop) override;
    void Play(int channel) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void SetListenerVolume(float volume) override;

    int DeviceRate() const { return rate_; }
    int DeviceChannels() const { return channels_; }

  private:
    struct Converted {
        std::shared_ptr<const AudioClip> clip;
        std::vector<Uint8> pcm;
        Mix_Chunk* chunk = nullptr;
        int users = 0;
    };
    struct ChannelState {
        const AudioClip* clip = nullptr;
        float volume = 1.0f;
        bool loop = false;
    };

    SdlMixerAudioBackend(int rate, Uint16 format, int channels);
    bool Valid(int channel) const { return channel >= 0 && channel < static_cast<int>(state_.size()); }
    Mix_Chunk* Acquire(const std::shared_ptr<const AudioClip>& clip);
    void Release(const AudioClip* clip);
    void ApplyVolume(int channel);

    int rate_;
    Uint16 format_;
    int channels_;
    int allocated_ = 0;
    float listener_ = 0.0f;
    std::vector<ChannelState> state_;
    std::unordered_map<const AudioClip*, Converted> chunks_;
};

}  // namespace engine
