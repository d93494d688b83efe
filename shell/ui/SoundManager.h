#pragma once
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "data/Enums.h"
#include "engine/audio/AudioChannel.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRef.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "shell/ui/SoundClipInfo.h"

// Plays the game's music and sound effects from one table of clips and volumes (SoundClipTable).
//
// Channel 0 is the music's; channels 1 to 30 take effects in turn, so a new effect never cuts the
// music and a busy battle cuts its oldest effect first. Music changes fade the old track out by 0.02 of
// volume per frame before the new one starts. The player's two switches live in the key-value store
// under "SoundBGMKey" and "SoundEffectKey" (1 = on).
//
//     SoundManager::Instance().PlayBGM(eSound::BGM_Lobby, true);
//     SoundManager::Instance().PlayEffectRandom(eSound::Melee_sword_01);
class SoundManager : public engine::Component {
  public:
    // The manager in the loaded scenes, or a new node "SoundManager" on the persistent root, carrying
    // the audio listener and this component. Throws engine::ResourceError when a sound descriptor is
    // broken (the node is not left behind).
    static SoundManager& Instance();
    // Forgets the cached manager; the scenes and the audio system are reset separately.
    static void ResetForTests();

    static constexpr int totalAudioSourceCount = 31;
    static constexpr std::string_view resPathSoundClip = "Sound/{0}";
    static constexpr float kFadeStepPerFrame = 0.02f;
    static constexpr float kWhirlwindInterval = 2.2f;

    // Nothing while music is off. A clip on channel 0 other than this one fades out first; the same
    // clip just goes on (also while a change towards it is under way).
    void PlayBGM(eSound sound, bool loop = true);
    // Nothing while effects are off; the channel of the oldest effect is stopped and reused.
    void PlayEffect(eSound sound);
    // One of the value's recorded variants at random (see VariantCount), through PlayEffect.
    void PlayEffectRandom(eSound sound);

    // Buttonskill_whirlwind_move at once and again every 2.2 s of scaled game time, until stopped.
    void StartSoundWhirlwind();
    void StopSoundWhirlwind();

    // The options screen's two toggles: store the opposite of the switch and apply it.
    void ChangeBgmOptionKey();
    void ChangeSndEffOptionKey();
    // Sets the switch without storing it; music on plays channel 0's clip, off stops it.
    void BgmOn(bool on);
    // Sets the switch without storing it; off empties the effect channels.
    void SndEffOn(bool on);
    void ReleaseBGM();
    void ReleaseSndEff();
    // Music and effects off for now (adverts), the stored switches untouched.
    void MuteAll();
    // Both switches read again from the store and applied.
    void setSoundAll();

    void StartBgmChange(eSound sound, bool loop);
    void StopBgmChange();

    // The store the switches live in: the save store once it is open. nullptr goes back to the
    // manager's own memory store; do that before closing a store given here. The switches are read from
    // the new store (missing keys are stored as on) and applied when they differ from the current ones.
    // A store that cannot be read (or cannot take the missing keys) is not adopted: false, a warning,
    // and the manager keeps the store it had, so it never points at a store its owner then frees.
    bool SetStore(engine::KeyValueStore* store);
    engine::KeyValueStore& Store() const { return *m_pStore; }

    // Renders every clip not yet rendered (the music: effects are made with the manager), for a loading
    // screen that can afford the time up front.
    void PreloadClips();

    // Recorded variants that PlayEffectRandom may pick from, counting `sound` itself as the first;
    // 0 for a value that is not the first of a variant group.
    static int VariantCount(eSound sound);

    int GetAudioIndex() const { return audioIndex; }
    bool IsSoundBgOn() const { return SoundBgOn; }
    bool IsSoundEffOn() const { return SoundEffOn; }
    bool IsBgmChanging() const;
    bool IsWhirlwindPlaying() const;
    const std::vector<engine::AudioChannel*>& AudioSources() {
        EnsureChannels();
        return listAudioSource;
    }
    // nullptr for a value without an entry.
    SoundClipInfo* ClipInfo(eSound sound);

  protected:
    void Awake() override;

  private:
    // Makes the 31 channels, again after the audio system has dropped them (a reset in tests).
    void EnsureChannels();
    engine::AudioChannel& Source(int index);
    engine::AudioChannel& Music() { return Source(0); }
    void ReadSwitches();
    struct Switches {
        bool bgm = true;
        bool effects = true;
    };
    // Throws the store's error when it cannot be read or written.
    static Switches ReadSwitches(engine::KeyValueStore& store);
    engine::Routine IE_BgmChange(eSound sound, bool loop);
    engine::Routine IE_SoundWhirlwind();

    int audioIndex = 1;
    std::vector<engine::AudioChannel*> listAudioSource;
    std::map<eSound, SoundClipInfo> dicSoundClipInfo;
    bool SoundBgOn = true;
    bool SoundEffOn = true;
    engine::RoutineHandle ien_BgmChange;
    engine::RoutineHandle ien_SoundWhirlwind;
    // Where the running music change is heading.
    eSound m_eBgmChangeTarget = eSound::NONE;

    int m_nChannelEpoch = -1;
    engine::MemoryKeyValueStore m_ownStore;
    engine::KeyValueStore* m_pStore = &m_ownStore;

    static inline engine::ComponentRef<SoundManager> sndMain;
};
