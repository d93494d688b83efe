/*
 * Simulates playback channels without sound: the setters change a channel's state and then append
 * a Call, so a channel number that fails the range check leaves no entry. SetChannelCount has to
 * come first, because the channel list starts empty and Mutable throws until it has grown. Time
 * moves only through Update, which is not logged and which ends or wraps the clips.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

std::string ClipName(const std::shared_ptr<const AudioClip>& clip) {
    return clip ? clip->Name() : std::string();
}

}  // namespace

void NullAudioBackend::Record(CallKind kind, int channel, std::string clip, float value) {
    calls_.push_back(Call{kind, channel, std::move(clip), value});
}

NullAudioBackend::ChannelState& NullAudioBackend::Mutable(int channel) {
    if (channel < 0 || channel >= ChannelCount())
        throw std::out_of_range("null audio backend: channel " + std::to_string(channel) + " of " +
                                std::to_string(ChannelCount()));
    return channels_[static_cast<std::size_t>(channel)];
}

const NullAudioBackend::ChannelState& NullAudioBackend::State(int channel) const {
    // Casts const away to share Mutable's range check; nothing is written, and the result is const
    // again.
    return const_cast<NullAudioBackend*>(this)->Mutable(channel);
}

void NullAudioBackend::SetChannelCount(int count) {
    // A negative count gives no channels, while the log keeps the number as passed.
    channels_.resize(count > 0 ? static_cast<std::size_t>(count) : 0u);
    Record(CallKind::ChannelCount, -1, {}, static_cast<float>(count));
}

void NullAudioBackend::SetClip(int channel, const std::shared_ptr<const AudioClip>& clip) {
    ChannelState& state = Mutable(channel);
    state.clip = clip;
    // Setting a clip halts the channel, even if it is the same clip, so Play must follow.
    state.playing = false;
    state.position = 0.0;
    Record(CallKind::Clip, channel, ClipName(clip), 0.0f);
}

void NullAudioBackend::SetVolume(int channel, float volume) {
    Mutable(channel).volume = volume;
    Record(CallKind::Volume, channel, {}, volume);
}

void NullAudioBackend::SetLoop(int channel, bool loop) {
    Mutable(channel).loop = loop;
    Record(CallKind::Loop, channel, {}, loop ? 1.0f : 0.0f);
}

void NullAudioBackend::Play(int channel) {
    ChannelState& state = Mutable(channel);
    // Without a clip the channel does not start, yet the call is still counted and logged.
    state.playing = state.clip != nullptr;
    state.position = 0.0;
    ++state.playCount;
    Record(CallKind::Play, channel, ClipName(state.clip), 0.0f);
}

void NullAudioBackend::Stop(int channel) {
    ChannelState& state = Mutable(channel);
    state.playing = false;
    state.position = 0.0;
    ++state.stopCount;
    Record(CallKind::Stop, channel, {}, 0.0f);
}

bool NullAudioBackend::IsPlaying(int channel) const {
    return State(channel).playing;
}

void NullAudioBackend::SetListenerVolume(float volume) {
    listenerVolume_ = volume;
    Record(CallKind::ListenerVolume, -1, {}, volume);
}

void NullAudioBackend::Update(float realSeconds) {
    // Written as a negation so that NaN returns here too, along with zero and negative steps.
    if (!(realSeconds > 0.0f)) return;
    for (ChannelState& state : channels_) {
        if (!state.playing || !state.clip) continue;
        const double length = state.clip->LengthSeconds();
        state.position += realSeconds;
        if (state.position < length) continue;
        if (state.loop && length > 0.0) {
            // Keeps the overshoot: a 2 s loop at 1.9 s advanced by 0.5 s lands at 0.4 s. A looping
            // clip of length 0 takes the other branch, as fmod by 0 gives NaN.
            state.position = std::fmod(state.position, length);
        } else {
            state.playing = false;
            state.position = 0.0;
        }
    }
}

std::vector<NullAudioBackend::Call> NullAudioBackend::CallsOf(CallKind kind, int channel) const {
    std::vector<Call> out;
    for (const Call& call : calls_)
        if (call.kind == kind && (channel < 0 || call.channel == channel)) out.push_back(call);
    return out;
}

std::string_view NullAudioBackend::KindName(CallKind kind) {
    switch (kind) {
        case CallKind::ChannelCount:
            return "channelCount";
        case CallKind::Clip:
            return "clip";
        case CallKind::Volume:
            return "volume";
        case CallKind::Loop:
            return "loop";
        case CallKind::Play:
            return "play";
        case CallKind::Stop:
            return "stop";
        case CallKind::ListenerVolume:
            return "listenerVolume";
    }
    return "?";
}

}  // namespace engine
