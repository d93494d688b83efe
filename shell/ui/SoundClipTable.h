#pragma once
#include <span>
#include <string>
#include <string_view>

#include "data/Enums.h"

// One clip of the game: the sound it plays, the resource folder its descriptor lives in (the file is
// the folder, the value's name and ".json") and the volume it plays at.
struct SoundClipEntry {
    eSound sound;
    std::string_view folder;
    float volume;
};

// The fixed list of every clip the game plays. BGM_StageCh2 to BGM_StageCh5 have no entry: nothing
// asks for them. NONE has none either.
class SoundClipTable {
  public:
    static std::span<const SoundClipEntry> Entries();
    // nullptr for a value without an entry.
    static const SoundClipEntry* Find(eSound sound);
    // "Sound/SoundFx/Battle/Melee_sword_02".
    static std::string PathOf(const SoundClipEntry& entry);
    // The entries of the "Sound/BGM/" folder.
    static bool IsMusic(const SoundClipEntry& entry);
};
