#include "shell/ui/SoundManager.h"

#include <array>
#include <string>
#include <utility>

#include "data/TextData.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "shell/ui/SoundClipTable.h"

namespace {

struct VariantGroup {
    eSound first;
    int count;
};

// The first value of each group stands for the group; the variants are the values that follow it.
constexpr std::array kVariantGroups{
    VariantGroup{eSound::Buttonskill_whirlwind_hit_01, 3},
    VariantGroup{eSound::Melee_daggercut_01, 3},
    VariantGroup{eSound::Melee_daggerstab_01, 2},
    VariantGroup{eSound::Melee_greataxe_01, 2},
    VariantGroup{eSound::Melee_greatsword_01, 2},
    VariantGroup{eSound::Melee_hammer_01, 2},
    VariantGroup{eSound::Melee_mace_01, 3},
    VariantGroup{eSound::Melee_smallaxe_01, 2},
    VariantGroup{eSound::Melee_spear_01, 2},
    VariantGroup{eSound::Melee_sword_01, 3},
    VariantGroup{eSound::Range_bowshoot_01, 2},
    VariantGroup{eSound::Range_magic_01, 2},
    VariantGroup{eSound::Range_rifleshoot_01, 3},
};

// A fade counts as done a hair above 0, so that float steps of 0.02 end after exactly volume / 0.02
// frames instead of one frame later.
constexpr float kFadeDone = 1e-4f;
constexpr int kFirstEffectChannel = 1;
constexpr int kLastEffectChannel = SoundManager::totalAudioSourceCount - 1;

SoundManager* FindInScenes() {
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    for (engine::Scene* scene : {&scenes.Persistent(), &scenes.Current()})
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            if (engine::Node* root = scene->Root(i); !root->IsDestroyed())
                if (auto* found = root->GetComponentInChildren<SoundManager>(true);
                    found && !found->Owner().IsDestroyed())
                    return found;
    return nullptr;
}

std::string Name(eSound sound) {
    const std::string_view name = EnumName(sound);
    return name.empty() ? std::to_string(EnumToInt(sound)) : std::string(name);
}

}  // namespace

SoundManager& SoundManager::Instance() {
    if (SoundManager* cached = sndMain.Get()) {
        cached->EnsureChannels();
        return *cached;
    }
    SoundManager* manager = FindInScenes();
    if (!manager) {
        engine::Node& node = engine::SceneManager::Instance().CreatePersistentNode("SoundManager");
        node.AddComponent<engine::AudioListener>();
        try {
            manager = &node.AddComponent<SoundManager>();
        } catch (...) {
            node.Destroy();
            throw;
        }
    }
    manager->EnsureChannels();
    sndMain = manager;
    return *manager;
}

void SoundManager::ResetForTests() {
    sndMain.Reset();
}

void SoundManager::Awake() {
    EnsureChannels();
    for (const SoundClipEntry& entry : SoundClipTable::Entries())
        dicSoundClipInfo.emplace(entry.sound, SoundClipInfo(SoundClipTable::PathOf(entry), entry.volume));
    // Effects are made now (a fifth of a second for all of them), so that none holds up a frame of a
    // battle the first time it plays. Music takes three times as long and is made when it is first
    // asked for, at a change of screen where the wait goes unnoticed.
    for (const SoundClipEntry& entry : SoundClipTable::Entries())
        if (!SoundClipTable::IsMusic(entry)) dicSoundClipInfo.at(entry.sound).clip();
    // Read here rather than when the first frame starts the component: the title plays its music in
    // the same frame that first reaches the manager.
    ReadSwitches();
}

void SoundManager::EnsureChannels() {
    engine::AudioSystem& audio = engine::AudioSystem::Instance();
    if (m_nChannelEpoch == audio.ChannelEpoch() && !listAudioSource.empty()) return;
    m_nChannelEpoch = audio.ChannelEpoch();
    const int first = audio.CreateChannels(totalAudioSourceCount);
    listAudioSource.clear();
    for (int i = 0; i < totalAudioSourceCount; ++i) {
        engine::AudioChannel& channel = audio.Channel(first + i);
        channel.SetVolume(1.0f);
        channel.SetLoop(i == 0);
        listAudioSource.push_back(&channel);
    }
    audioIndex = 1;
}

engine::AudioChannel& SoundManager::Source(int index) {
    EnsureChannels();
    return *listAudioSource[static_cast<std::size_t>(index)];
}

SoundManager::Switches SoundManager::ReadSwitches(engine::KeyValueStore& store) {
    // Each missing key is stored as on: a store that lost one of them keeps the other's choice.
    if (!store.HasKey(TextData::SoundBGMKey)) store.SetInt(TextData::SoundBGMKey, 1);
    if (!store.HasKey(TextData::SoundEffectKey)) store.SetInt(TextData::SoundEffectKey, 1);
    return {store.GetInt(TextData::SoundBGMKey, 1) == 1, store.GetInt(TextData::SoundEffectKey, 1) == 1};
}

void SoundManager::ReadSwitches() {
    const Switches switches = ReadSwitches(Store());
    SoundBgOn = switches.bgm;
    SoundEffOn = switches.effects;
}

bool SoundManager::SetStore(engine::KeyValueStore* store) {
    engine::KeyValueStore& target = store ? *store : m_ownStore;
    Switches switches;
    try {
        switches = ReadSwitches(target);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("sound switches: the store cannot be read (") + e.what() +
                             "); the switches stay as they are and are not saved");
        return false;
    }
    m_pStore = &target;
    const bool bgOn = SoundBgOn;
    const bool effOn = SoundEffOn;
    SoundBgOn = switches.bgm;
    SoundEffOn = switches.effects;
    if (SoundBgOn != bgOn) BgmOn(SoundBgOn);
    if (SoundEffOn != effOn && !SoundEffOn) ReleaseSndEff();
    return true;
}

SoundClipInfo* SoundManager::ClipInfo(eSound sound) {
    const auto it = dicSoundClipInfo.find(sound);
    return it == dicSoundClipInfo.end() ? nullptr : &it->second;
}

void SoundManager::PreloadClips() {
    for (auto& [sound, info] : dicSoundClipInfo) info.clip();
}

int SoundManager::VariantCount(eSound sound) {
    for (const VariantGroup& group : kVariantGroups)
        if (group.first == sound) return group.count;
    return 0;
}

void SoundManager::PlayEffect(eSound sound) {
    if (!SoundEffOn) return;
    SoundClipInfo* info = ClipInfo(sound);
    if (!info) {
        engine::Log::Debug("SoundManager: no clip for sound " + Name(sound));
        return;
    }
    engine::AudioChannel& channel = Source(audioIndex);
    channel.Stop();
    channel.SetClip(info->clip());
    channel.SetVolume(info->volume);
    channel.Play();
    audioIndex = audioIndex >= kLastEffectChannel ? kFirstEffectChannel : audioIndex + 1;
}

void SoundManager::PlayEffectRandom(eSound sound) {
    const int variants = VariantCount(sound);
    if (variants > 0) {
        const int pick = engine::Random::Instance().RangeInt(0, variants);
        sound = static_cast<eSound>(EnumToInt(sound) + pick);
    }
    PlayEffect(sound);
}

bool SoundManager::IsBgmChanging() const {
    return engine::Scheduler::Instance().IsRunning(ien_BgmChange);
}

bool SoundManager::IsWhirlwindPlaying() const {
    return engine::Scheduler::Instance().IsRunning(ien_SoundWhirlwind);
}

void SoundManager::PlayBGM(eSound sound, bool loop) {
    if (!SoundBgOn) return;
    SoundClipInfo* info = ClipInfo(sound);
    if (!info) {
        engine::Log::Debug("SoundManager: no music for sound " + Name(sound));
        return;
    }
    // While a change runs, the music that counts is the one it is heading for: asking for the track
    // that is fading out must bring it back, not let the change end on another track.
    if (IsBgmChanging()) {
        if (sound != m_eBgmChangeTarget) StartBgmChange(sound, loop);
        return;
    }
    engine::AudioChannel& music = Music();
    const std::shared_ptr<const engine::AudioClip>& clip = info->clip();
    if (!music.HasClip()) {
        music.SetLoop(loop);
        music.SetClip(clip);
        music.SetVolume(info->volume);
        music.Play();
    } else if (music.Clip() != clip) {
        StartBgmChange(sound, loop);
    }
}

void SoundManager::StartBgmChange(eSound sound, bool loop) {
    SoundClipInfo* info = ClipInfo(sound);
    if (!info) {
        engine::Log::Debug("SoundManager: no music for sound " + Name(sound));
        return;
    }
    StopBgmChange();
    // Rendered now, so that any wait falls before the fade rather than between the two tracks.
    info->clip();
    m_eBgmChangeTarget = sound;
    ien_BgmChange = engine::Scheduler::Instance().Start(Owner().Id(), IE_BgmChange(sound, loop));
}

void SoundManager::StopBgmChange() {
    engine::Scheduler::Instance().Stop(ien_BgmChange);
    m_eBgmChangeTarget = eSound::NONE;
}

engine::Routine SoundManager::IE_BgmChange(eSound sound, bool loop) {
    engine::AudioChannel& music = Music();
    float volume = music.Volume();
    while (volume > kFadeDone) {
        volume -= kFadeStepPerFrame;
        music.SetVolume(volume);
        co_await engine::NextFrame();
    }
    music.SetVolume(0.0f);
    SoundClipInfo* info = ClipInfo(sound);
    music.SetLoop(loop);
    music.SetClip(info->clip());
    music.SetVolume(info->volume);
    // Music switched off during the fade keeps the new clip stopped, to be played when it comes on.
    if (SoundBgOn) music.Play();
    m_eBgmChangeTarget = eSound::NONE;
}

void SoundManager::StartSoundWhirlwind() {
    StopSoundWhirlwind();
    ien_SoundWhirlwind = engine::Scheduler::Instance().Start(Owner().Id(), IE_SoundWhirlwind());
}

void SoundManager::StopSoundWhirlwind() {
    engine::Scheduler::Instance().Stop(ien_SoundWhirlwind);
}

engine::Routine SoundManager::IE_SoundWhirlwind() {
    for (;;) {
        PlayEffect(eSound::Buttonskill_whirlwind_move);
        co_await engine::WaitSeconds(kWhirlwindInterval);
    }
}

void SoundManager::ChangeBgmOptionKey() {
    Store().SetInt(TextData::SoundBGMKey, SoundBgOn ? 0 : 1);
    SoundBgOn = Store().GetInt(TextData::SoundBGMKey, 0) == 1;
    engine::Log::Debug(std::string("SoundManager: music ") + (SoundBgOn ? "on" : "off"));
    BgmOn(SoundBgOn);
}

void SoundManager::ChangeSndEffOptionKey() {
    Store().SetInt(TextData::SoundEffectKey, SoundEffOn ? 0 : 1);
    SoundEffOn = Store().GetInt(TextData::SoundEffectKey, 0) == 1;
    engine::Log::Debug(std::string("SoundManager: effects ") + (SoundEffOn ? "on" : "off"));
    if (!SoundEffOn) ReleaseSndEff();
}

void SoundManager::BgmOn(bool on) {
    SoundBgOn = on;
    engine::AudioChannel& music = Music();
    if (!music.HasClip()) return;
    if (on)
        music.Play();
    else
        music.Stop();
}

void SoundManager::SndEffOn(bool on) {
    SoundEffOn = on;
    if (!on) ReleaseSndEff();
}

void SoundManager::ReleaseBGM() {
    Music().SetClip(nullptr);
}

void SoundManager::ReleaseSndEff() {
    for (int i = kFirstEffectChannel; i <= kLastEffectChannel; ++i) Source(i).SetClip(nullptr);
}

void SoundManager::MuteAll() {
    BgmOn(false);
    SoundEffOn = false;
    ReleaseSndEff();
}

void SoundManager::setSoundAll() {
    SoundBgOn = Store().GetInt(TextData::SoundBGMKey, 0) == 1;
    SoundEffOn = Store().GetInt(TextData::SoundEffectKey, 0) == 1;
    BgmOn(SoundBgOn);
    if (!SoundEffOn) ReleaseSndEff();
}
