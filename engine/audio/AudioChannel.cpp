/*
 * Keeps a channel's clip, volume and loop flag and forwards each change to the current backend
 * under the channel's index. AudioSystem::SetBackend reads the kept values to bring a new backend
 * up to date.
 */
#include "engine/audio/AudioChannel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioChannel::SetClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    system_.Backend().SetClip(index_, clip_);
}

void AudioChannel::SetVolume(float volume) {
    // NaN needs its own test, because it compares false with both limits and clamp would return it
    // unchanged.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    system_.Backend().SetVolume(index_, volume_);
}

void AudioChannel::SetLoop(bool loop) {
    loop_ = loop;
    system_.Backend().SetLoop(index_, loop_);
}

void AudioChannel::Play() {
    if (!clip_) return;
    system_.Backend().Play(index_);
}

void AudioChannel::Stop() {
    system_.Backend().Stop(index_);
}

bool AudioChannel::IsPlaying() const {
    return clip_ && system_.Backend().IsPlaying(index_);
}

}  // namespace engine
