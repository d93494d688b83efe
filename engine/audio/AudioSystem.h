#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioChannel.h"

namespace engine {

// The game's mixer: the channels its owner asks for, the backend they play through, and the listener.
//
// Channels are numbered in the order they were made and live until RemoveAllChannels, so references to
// them stay valid. Nothing is heard while no listener is attached (the backend is given listener volume
// 0), the way a scene without an ear is silent; the sound manager's node carries the game's listener.
class AudioSystem {
  public:
    static AudioSystem& Instance();
    // No channels, no listener, listener volume 1, and a fresh NullAudioBackend.
    static void ResetForTests();

    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // nullptr installs a NullAudioBackend. The new backend is told the channel count, every channel's
    // clip, volume and loop flag, and the listener volume; what was playing is not resumed on it.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *backend_; }

    // Makes `count` more channels (volume 1, no loop, no clip) and answers the index of the first.
    int CreateChannels(int count);
    // Stops and removes every channel; references to them are no longer valid.
    void RemoveAllChannels();
    // Counts RemoveAllChannels calls, so that an owner can tell its channels are gone.
    int ChannelEpoch() const { return channelEpoch_; }
    int ChannelCount() const { return static_cast<int>(channels_.size()); }
    // Throws std::out_of_range for an index that names no channel.
    AudioChannel& Channel(int index);

    // Listeners are identified by address; attaching one twice counts once.
    void AttachListener(const void* listener);
    void DetachListener(const void* listener);
    bool HasListener() const { return !listeners_.empty(); }
    // Clamped to 0..1; heard only while a listener is attached.
    void SetListenerVolume(float volume);
    float ListenerVolume() const { return listenerVolume_; }

    // Once per frame with the real seconds that passed.
    void Update(float realSeconds) { backend_->Update(realSeconds); }

  private:
    void SendListenerVolume();

    std::unique_ptr<AudioBackend> backend_;
    std::vector<std::unique_ptr<AudioChannel>> channels_;
    std::vector<const void*> listeners_;
    float listenerVolume_ = 1.0f;
    int channelEpoch_ = 0;
};

}  // namespace engine
