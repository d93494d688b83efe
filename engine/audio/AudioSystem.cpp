/*
 * Owns the mixer's channels and its backend, and decides which listener volume the backend gets.
 * Channels send their own changes straight to the backend, while this class reports the channel
 * count and listener volume. Each constructor goes through SetBackend, so backend_ is set before
 * other methods use it.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/audio/NullAudioBackend.h"

namespace engine {

AudioSystem& AudioSystem::Instance() {
    // Never destroyed: listeners and channels are let go by scene objects as the process ends, after
    // function statics made later than the scenes would already be gone.
    static AudioSystem* const instance = new AudioSystem();
    return *instance;
}

void AudioSystem::ResetForTests() {
    AudioSystem& system = Instance();
    // Channels go first, so their Stop calls reach the old backend. SetBackend comes last, so the
    // new one is told the cleared state: no channels and, without a listener, volume 0. The
    // channel epoch is not reset but moves on, so owners of old channels still notice.
    system.RemoveAllChannels();
    system.listeners_.clear();
    system.listenerVolume_ = 1.0f;
    system.SetBackend(nullptr);
}

AudioSystem::AudioSystem() : AudioSystem(nullptr) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) {
    SetBackend(std::move(backend));
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // The count goes first, so the new backend has been told of the channels before the calls
    // below name them by index.
    backend_->SetChannelCount(ChannelCount());
    for (const auto& channel : channels_) {
        backend_->SetClip(channel->Index(), channel->Clip());
        backend_->SetVolume(channel->Index(), channel->Volume());
        backend_->SetLoop(channel->Index(), channel->Loop());
    }
    SendListenerVolume();
}

int AudioSystem::CreateChannels(int count) {
    const int first = ChannelCount();
    if (count <= 0) return first;
    // With 3 channels present, a count of 2 makes indices 3 and 4 and returns 3. Plain new is
    // needed because the constructor is private to AudioChannel and its friend, out of
    // make_unique's reach.
    for (int i = 0; i < count; ++i)
        channels_.push_back(std::unique_ptr<AudioChannel>(new AudioChannel(*this, first + i)));
    backend_->SetChannelCount(ChannelCount());
    return first;
}

void AudioSystem::RemoveAllChannels() {
    for (const auto& channel : channels_) channel->Stop();
    channels_.clear();
    ++channelEpoch_;
    backend_->SetChannelCount(0);
}

AudioChannel& AudioSystem::Channel(int index) {
    if (index < 0 || index >= ChannelCount())
        throw std::out_of_range("audio channel " + std::to_string(index) + " does not exist (" +
                                std::to_string(ChannelCount()) + " channels)");
    return *channels_[static_cast<std::size_t>(index)];
}

void AudioSystem::AttachListener(const void* listener) {
    if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listeners_.push_back(listener);
    SendListenerVolume();
}

void AudioSystem::DetachListener(const void* listener) {
    const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    // With another listener still attached the volume stays as it was; it falls to 0 when the last
    // one goes.
    listeners_.erase(it);
    SendListenerVolume();
}

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    SendListenerVolume();
}

void AudioSystem::SendListenerVolume() {
    // listenerVolume_ itself is kept while nobody listens, so the next listener to attach gets the
    // volume set before.
    backend_->SetListenerVolume(HasListener() ? listenerVolume_ : 0.0f);
}

}  // namespace engine
