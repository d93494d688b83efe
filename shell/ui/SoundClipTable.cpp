/*
 * Lists, at compile time, the game's sounds with the resource folder and volume of each. A row
 * stores no file name: PathOf joins the folder and the enum's name, so the two together must match
 * the resource. Find looks one sound up, Entries hands out the whole list, and IsMusic tells music
 * from effects by folder alone. Being constexpr, the table is ready before any run-time
 * initialisation.
 */
#include "shell/ui/SoundClipTable.h"

#include <array>

namespace {

// The closing slash belongs to the value, since PathOf adds no separator. IsMusic compares with
// this text too, so a track filed under any other folder, even one below this, would count as an
// effect.
constexpr std::string_view kBgm = "Sound/BGM/";
constexpr std::string_view kBattle = "Sound/SoundFx/Battle/";
constexpr std::string_view kUi = "Sound/SoundFx/UI/";

// The array's length is deduced, so adding a row needs no count changed. Give each sound one row:
// with two, Find would return the first while Entries still shows both. Numbered variants of one
// sound carry equal volumes, such as Melee_sword_01 to 03 at 0.26, so tune them together or
// switching variants would also change the loudness.
constexpr std::array kEntries{
    SoundClipEntry{eSound::BGM_Endless, kBgm, 0.5f},
    SoundClipEntry{eSound::BGM_Lobby, kBgm, 0.6f},
    SoundClipEntry{eSound::BGM_lose, kBgm, 0.8f},
    SoundClipEntry{eSound::BGM_StageCh1, kBgm, 0.5f},
    SoundClipEntry{eSound::BGM_win, kBgm, 0.9f},

    SoundClipEntry{eSound::Base_fall, kBattle, 1.0f},
    SoundClipEntry{eSound::Buff_haste, kBattle, 0.75f},
    SoundClipEntry{eSound::Buff_powerup, kBattle, 0.75f},
    SoundClipEntry{eSound::Buttonskill_contamination, kBattle, 1.0f},
    SoundClipEntry{eSound::Buttonskill_lightning, kBattle, 1.0f},
    SoundClipEntry{eSound::Buttonskill_snowstorm, kBattle, 1.0f},
    SoundClipEntry{eSound::Buttonskill_whirlwind_hit_01, kBattle, 0.7f},
    SoundClipEntry{eSound::Buttonskill_whirlwind_hit_02, kBattle, 0.7f},
    SoundClipEntry{eSound::Buttonskill_whirlwind_hit_03, kBattle, 0.7f},
    SoundClipEntry{eSound::Buttonskill_whirlwind_move, kBattle, 0.8f},
    SoundClipEntry{eSound::Heal_apply_01, kBattle, 0.6f},
    SoundClipEntry{eSound::Heal_shoot_01, kBattle, 0.6f},
    SoundClipEntry{eSound::Melee_daggercut_01, kBattle, 0.32f},
    SoundClipEntry{eSound::Melee_daggercut_02, kBattle, 0.32f},
    SoundClipEntry{eSound::Melee_daggercut_03, kBattle, 0.32f},
    SoundClipEntry{eSound::Melee_daggerstab_01, kBattle, 0.42f},
    SoundClipEntry{eSound::Melee_daggerstab_02, kBattle, 0.42f},
    SoundClipEntry{eSound::Melee_greataxe_01, kBattle, 0.42f},
    SoundClipEntry{eSound::Melee_greataxe_02, kBattle, 0.42f},
    SoundClipEntry{eSound::Melee_greatsword_01, kBattle, 0.36f},
    SoundClipEntry{eSound::Melee_greatsword_02, kBattle, 0.36f},
    SoundClipEntry{eSound::Melee_hammer_01, kBattle, 0.6f},
    SoundClipEntry{eSound::Melee_hammer_02, kBattle, 0.6f},
    SoundClipEntry{eSound::Melee_mace_01, kBattle, 0.26f},
    SoundClipEntry{eSound::Melee_mace_02, kBattle, 0.26f},
    SoundClipEntry{eSound::Melee_mace_03, kBattle, 0.26f},
    SoundClipEntry{eSound::Melee_smallaxe_01, kBattle, 0.26f},
    SoundClipEntry{eSound::Melee_smallaxe_02, kBattle, 0.26f},
    SoundClipEntry{eSound::Melee_spear_01, kBattle, 0.38f},
    SoundClipEntry{eSound::Melee_spear_02, kBattle, 0.38f},
    SoundClipEntry{eSound::Melee_sword_01, kBattle, 0.26f},
    SoundClipEntry{eSound::Melee_sword_02, kBattle, 0.26f},
    SoundClipEntry{eSound::Melee_sword_03, kBattle, 0.26f},
    SoundClipEntry{eSound::Range_bowshoot_01, kBattle, 0.32f},
    SoundClipEntry{eSound::Range_bowshoot_02, kBattle, 0.32f},
    SoundClipEntry{eSound::Range_bowstring_01, kBattle, 0.32f},
    SoundClipEntry{eSound::Range_greatbowshoot_01, kBattle, 0.52f},
    SoundClipEntry{eSound::Range_greatmagic_01, kBattle, 0.7f},
    SoundClipEntry{eSound::Range_greatmagicexpld_01, kBattle, 0.7f},
    SoundClipEntry{eSound::Range_lightning_01, kBattle, 0.7f},
    SoundClipEntry{eSound::Range_lightningexpld_01, kBattle, 0.7f},
    SoundClipEntry{eSound::Range_magic_01, kBattle, 0.3f},
    SoundClipEntry{eSound::Range_magic_02, kBattle, 0.3f},
    SoundClipEntry{eSound::Range_magicexpld_01, kBattle, 0.3f},
    SoundClipEntry{eSound::Range_riflereload_01, kBattle, 0.9f},
    SoundClipEntry{eSound::Range_rifleshoot_01, kBattle, 0.8f},
    SoundClipEntry{eSound::Range_rifleshoot_02, kBattle, 0.8f},
    SoundClipEntry{eSound::Range_rifleshoot_03, kBattle, 0.8f},
    SoundClipEntry{eSound::Recharge_lvup, kBattle, 0.8f},
    SoundClipEntry{eSound::Summons_alliance, kBattle, 0.6f},
    SoundClipEntry{eSound::Summons_boss, kBattle, 1.0f},
    SoundClipEntry{eSound::Summons_enemy, kBattle, 0.5f},
    SoundClipEntry{eSound::Melee_cobraattack_01, kBattle, 0.8f},
    SoundClipEntry{eSound::Melee_frostattack_01, kBattle, 0.8f},
    SoundClipEntry{eSound::Range_cannonexpld_01, kBattle, 0.8f},
    SoundClipEntry{eSound::Range_cannonreload_01, kBattle, 0.8f},
    SoundClipEntry{eSound::Range_cannonshoot_01, kBattle, 0.8f},
    SoundClipEntry{eSound::Boss_die_01, kBattle, 1.0f},
    SoundClipEntry{eSound::Tower_fall_01, kBattle, 1.0f},

    SoundClipEntry{eSound::Common_button, kUi, 0.8f},
    SoundClipEntry{eSound::Common_button_cannot, kUi, 0.5f},
    SoundClipEntry{eSound::Common_select, kUi, 0.8f},
    SoundClipEntry{eSound::Popup_getcharacter, kUi, 0.8f},
    SoundClipEntry{eSound::Result_getstar, kUi, 0.8f},
    SoundClipEntry{eSound::Result_getstar_short, kUi, 0.8f},
    SoundClipEntry{eSound::Stage_pagemove, kUi, 0.8f},
    SoundClipEntry{eSound::Reset_bonusability, kUi, 0.8f},
};

}  // namespace

// The span points into static storage, so it stays valid for the whole run; rows come in table
// order.
std::span<const SoundClipEntry> SoundClipTable::Entries() {
    return kEntries;
}

// Scans from the first row, so a sound without a row costs a full pass and gives nullptr, which
// callers must check. A found pointer refers to the table itself and must not be freed.
const SoundClipEntry* SoundClipTable::Find(eSound sound) {
    for (const SoundClipEntry& entry : kEntries)
        if (entry.sound == sound) return &entry;
    return nullptr;
}

// Builds a new string per call: the row for BGM_Lobby gives Sound/BGM/BGM_Lobby, with no file
// extension. Renaming an enum value therefore changes the path looked for.
std::string SoundClipTable::PathOf(const SoundClipEntry& entry) {
    return std::string(entry.folder) + std::string(EnumName(entry.sound));
}

// Equality here compares characters, not addresses, so an entry made outside the table with the
// same folder text passes too.
bool SoundClipTable::IsMusic(const SoundClipEntry& entry) {
    return entry.folder == kBgm;
}
