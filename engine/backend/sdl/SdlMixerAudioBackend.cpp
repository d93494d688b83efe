/*
 * Plays engine clips through SDL_mixer, from finding a sound driver to shutting the device down.
 * Open starts SDL's audio, opens the mixer and records the format the device really has, to which
 * Acquire converts clips. Converted clips sit in chunks_, counted by the channels that hold them:
 * SetClip takes and gives back these holds, and the last Release frees the data. Play needs a clip
 * set beforehand, and sound is heard only once SetListenerVolume has raised the listener volume
 * from its initial zero.
 */
#include "engine/backend/sdl/SdlMixerAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {
namespace {

// The error_code overload makes an unreadable path count as absent instead of throwing.
bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The sound servers and cards this machine has, most capable first. Asking SDL to try ALSA on a
// machine without a sound card makes libasound print a screen of errors of its own, so ALSA is tried
// only where a playback device node exists.
std::vector<std::string> AudioDrivers() {
    std::vector<std::string> drivers;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Without a runtime directory the path stays empty and the socket checks are skipped; the
    // servers' own variables can still add them.
    const std::filesystem::path run = runtime && *runtime ? runtime : "";
    if (std::getenv("PIPEWIRE_REMOTE") || (!run.empty() && Exists(run / "pipewire-0")))
        drivers.emplace_back("pipewire");
    if (std::getenv("PULSE_SERVER") || (!run.empty() && Exists(run / "pulse" / "native")))
        drivers.emplace_back("pulseaudio");
    std::error_code ec;
    // With the error code a missing /dev/snd gives an empty loop rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
        const std::string name = entry.path().filename().string();
        // ALSA names its PCM nodes like pcmC0D0p for playback and pcmC0D0c for capture, so the
        // last letter tells them apart. The prefix test comes first and ensures that name is not
        // empty when back() reads it.
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') {
            drivers.emplace_back("alsa");
            break;
        }
    }
    return drivers;
}

// Starts SDL's audio on the driver the environment names, or on the first that works here.
bool StartAudio() {
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    // A driver named by the user is the sole one tried: if it fails the game is silent, with no
    // search for another. An empty variable counts as not set.
    if (chosen && *chosen) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
        Log::Warning(std::string("audio: the sound driver \"") + chosen + "\" cannot start (" +
                     SDL_GetError() + "); the game plays silently");
        return false;
    }
    for (const std::string& driver : AudioDrivers()) {
        // SDL reads the driver's name from the environment while it starts. The variable is
        // removed again at once, or a later StartAudio would take it for the user's choice and
        // skip the search.
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
        const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        unsetenv("SDL_AUDIODRIVER");
        if (started) return true;
    }
    Log::Warning("audio: no sound device found; the game plays silently");
    return false;
}

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open() {
    if (!StartAudio()) return nullptr;
    if (Mix_OpenAudio(AudioClip::kDefaultSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("audio: the sound device cannot be opened (") + Mix_GetError() +
                     "); the game plays silently");
        // No object exists yet whose destructor would end the audio subsystem, so the successful
        // start is undone here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may run with another rate or channel count than asked for, so the real values are
    // read back for the conversion.
    Mix_QuerySpec(&rate, &format, &channels);
    auto backend = std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend(rate, format, channels));
    Log::Info("audio: " + std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels");
    return backend;
}

SdlMixerAudioBackend::SdlMixerAudioBackend(int rate, Uint16 format, int channels)
    : rate_(rate), format_(format), channels_(channels) {
    allocated_ = Mix_AllocateChannels(kChannels);
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Playback stops before the chunks are freed, and chunks_.clear() then drops the PCM they
    // point into. The mixer closes before the subsystem below it.
    Mix_HaltChannel(-1);
    for (auto& [clip, converted] : chunks_)
        if (converted.chunk) Mix_FreeChunk(converted.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Going from 4 channels to 2 halts channels 2 and 3 and gives back their clips. The mixer's own
// channels are left allocated when the count shrinks; they are added to when it exceeds
// allocated_.
void SdlMixerAudioBackend::SetChannelCount(int count) {
    count = std::max(count, 0);
    for (int c = count; c < static_cast<int>(state_.size()); ++c) {
        Mix_HaltChannel(c);
        Release(state_[static_cast<std::size_t>(c)].clip);
    }
    state_.resize(static_cast<std::size_t>(count));
    if (count > allocated_) allocated_ = Mix_AllocateChannels(count);
}

Mix_Chunk* SdlMixerAudioBackend::Acquire(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it == chunks_.end()) {
        Converted converted;
        // Holding the clip keeps its address, the key of chunks_, from being reused by another
        // clip while the entry lives.
        converted.clip = clip;
        const std::vector<float>& samples = clip->Samples();
        SDL_AudioCVT cvt;
        int built = SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip->Channels()),
                                      clip->SampleRate(), format_, static_cast<Uint8>(channels_), rate_);
        const std::size_t bytes = samples.size() * sizeof(float);
        if (built < 0) {
            Log::Warning("audio: cannot convert clip '" + clip->Name() + "': " + SDL_GetError());
        } else if (bytes > 0) {
            // SDL converts in place and may need more room on the way than the input takes, so the
            // buffer is len_mult times the input. The result's length is len_cvt; when built is 0
            // the samples already fit and are used as they are.
            converted.pcm.resize(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
            std::memcpy(converted.pcm.data(), samples.data(), bytes);
            std::size_t length = bytes;
            if (built == 1) {
                cvt.buf = converted.pcm.data();
                cvt.len = static_cast<int>(bytes);
                if (SDL_ConvertAudio(&cvt) == 0) {
                    length = static_cast<std::size_t>(cvt.len_cvt);
                } else {
                    Log::Warning("audio: cannot convert clip '" + clip->Name() + "': " + SDL_GetError());
                    length = 0;
                }
            }
            if (length > 0)
                converted.chunk = Mix_QuickLoad_RAW(converted.pcm.data(), static_cast<Uint32>(length));
        }
        it = chunks_.emplace(clip.get(), std::move(converted)).first;
    }
    ++it->second.users;
    return it->second.chunk;
}

void SdlMixerAudioBackend::Release(const AudioClip* clip) {
    if (!clip) return;
    auto it = chunks_.find(clip);
    // The count drops inside this condition, so an unknown clip leaves early and a known one is
    // freed when its last user goes.
    if (it == chunks_.end() || --it->second.users > 0) return;
    if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
    chunks_.erase(it);
}

void SdlMixerAudioBackend::SetClip(int channel, const std::shared_ptr<const AudioClip>& clip) {
    if (!Valid(channel)) return;
    // Halting comes first, since the Release below may free the chunk this channel is playing.
    Mix_HaltChannel(channel);
    ChannelState& state = state_[static_cast<std::size_t>(channel)];
    // Acquire first: the same clip set again must not be freed and converted anew.
    if (clip) Acquire(clip);
    Release(state.clip);
    state.clip = clip.get();
}

// The product is clamped, not the stored channel volume: 2.0 with a listener at 0.25 gives 0.5,
// which is step 64 of 128.
void SdlMixerAudioBackend::ApplyVolume(int channel) {
    float v = state_[static_cast<std::size_t>(channel)].volume * listener_;
    Mix_Volume(channel, static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME)));
}

void SdlMixerAudioBackend::SetVolume(int channel, float volume) {
    if (!Valid(channel)) return;
    state_[static_cast<std::size_t>(channel)].volume = volume;
    ApplyVolume(channel);
}

// The flag is read when Play starts the clip, so a change does not affect a sound already running.
void SdlMixerAudioBackend::SetLoop(int channel, bool loop) {
    if (Valid(channel)) state_[static_cast<std::size_t>(channel)].loop = loop;
}

void SdlMixerAudioBackend::Play(int channel) {
    if (!Valid(channel)) return;
    const ChannelState& state = state_[static_cast<std::size_t>(channel)];
    auto it = chunks_.find(state.clip);
    // This covers a channel without a clip, as null is no key in chunks_, and a clip whose
    // conversion failed.
    if (it == chunks_.end() || !it->second.chunk) return;
    ApplyVolume(channel);
    if (Mix_PlayChannel(channel, it->second.chunk, state.loop ? -1 : 0) < 0)
        Log::Debug(std::string("audio: cannot play: ") + Mix_GetError());
}

void SdlMixerAudioBackend::Stop(int channel) {
    if (Valid(channel)) Mix_HaltChannel(channel);
}

bool SdlMixerAudioBackend::IsPlaying(int channel) const {
    return Valid(channel) && Mix_Playing(channel) != 0;
}

void SdlMixerAudioBackend::SetListenerVolume(float volume) {
    listener_ = Clamp01(volume);
    for (int c = 0; c < static_cast<int>(state_.size()); ++c) ApplyVolume(c);
}

}  // namespace engine
