#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// A backend without a device, for tests and the headless simulation: it records every call in order and
// keeps each channel's state. Update advances playing channels through their clips, so a clip that does
// not loop stops playing once its length has passed, as it would on a device.
class NullAudioBackend final : public AudioBackend {
  public:
    enum class CallKind { ChannelCount, Clip, Volume, Loop, Play, Stop, ListenerVolume };

    struct Call {
        CallKind kind;
        // -1 for ChannelCount and ListenerVolume.
        int channel = -1;
        // The channel's clip name for Clip and Play ("" for none).
        std::string clip;
        // The volume for Volume and ListenerVolume, 0/1 for Loop, the count for ChannelCount.
        float value = 0.0f;
    };

    struct ChannelState {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
        bool playing = false;
        // Seconds into the clip.
        double position = 0.0;
        int playCount = 0;
        int stopCount = 0;
    };

    void SetChannelCount(int count) override;
    void SetClip(int channel, const std::shared_ptr<const AudioClip>& clip) override;
    void SetVolume(int channel, float volume) override;
    void SetLoop(int channel, bool loop) override;
    void Play(int channel) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void SetListenerVolume(float volume) override;
    void Update(float realSeconds) override;

    const std::vector<Call>& Calls() const { return calls_; }
    // The calls of one kind, in order; with channel >= 0 only those of that channel.
    std::vector<Call> CallsOf(CallKind kind, int channel = -1) const;
    void ClearCalls() { calls_.clear(); }

    int ChannelCount() const { return static_cast<int>(channels_.size()); }
    // Throws std::out_of_range for a channel beyond the count.
    const ChannelState& State(int channel) const;
    float ListenerVolume() const { return listenerVolume_; }

    static std::string_view KindName(CallKind kind);

  private:
    ChannelState& Mutable(int channel);
    void Record(CallKind kind, int channel, std::string clip, float value);

    std::vector<ChannelState> channels_;
    std::vector<Call> calls_;
    float listenerVolume_ = 0.0f;
};

}  // namespace engine
