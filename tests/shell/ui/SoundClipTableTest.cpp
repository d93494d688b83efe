// The clip table and the random variant groups, checked whole: every entry's folder and volume, no
// entry more or less, and the variant count of every sound value.
#include "shell/ui/SoundClipTable.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "shell/ui/SoundManager.h"

namespace {

// What the table must hold for one sound. The name is left out because it is the map's key.
struct Expected {
    std::string folder;
    float volume;
};

// The game's clip list, folder by folder, as "name volume" pairs.
std::map<eSound, Expected> ExpectedClips() {
    // Adjacent string literals are joined by the compiler, so each piece that is followed by
    // another must end in a space. Without it a volume and the next name would run together, and
    // the pairs after it would be read wrongly. A pair may be split across two pieces, as with
    // Heal_shoot_01 and its 0.6.
    const std::pair<const char*, const char*> folders[] = {
        {"Sound/BGM/", "BGM_Endless 0.5 BGM_Lobby 0.6 BGM_lose 0.8 BGM_StageCh1 0.5 BGM_win 0.9"},
        {"Sound/SoundFx/Battle/",
         "Base_fall 1 Buff_haste 0.75 Buff_powerup 0.75 Buttonskill_contamination 1 Buttonskill_lightning 1 "
         "Buttonskill_snowstorm 1 Buttonskill_whirlwind_hit_01 0.7 Buttonskill_whirlwind_hit_02 0.7 "
         "Buttonskill_whirlwind_hit_03 0.7 Buttonskill_whirlwind_move 0.8 Heal_apply_01 0.6 Heal_shoot_01 "
         "0.6 "
         "Melee_daggercut_01 0.32 Melee_daggercut_02 0.32 Melee_daggercut_03 0.32 Melee_daggerstab_01 0.42 "
         "Melee_daggerstab_02 0.42 Melee_greataxe_01 0.42 Melee_greataxe_02 0.42 Melee_greatsword_01 0.36 "
         "Melee_greatsword_02 0.36 Melee_hammer_01 0.6 Melee_hammer_02 0.6 Melee_mace_01 0.26 "
         "Melee_mace_02 0.26 Melee_mace_03 0.26 Melee_smallaxe_01 0.26 Melee_smallaxe_02 0.26 "
         "Melee_spear_01 0.38 Melee_spear_02 0.38 Melee_sword_01 0.26 Melee_sword_02 0.26 "
         "Melee_sword_03 0.26 Range_bowshoot_01 0.32 Range_bowshoot_02 0.32 Range_bowstring_01 0.32 "
         "Range_greatbowshoot_01 0.52 Range_greatmagic_01 0.7 Range_greatmagicexpld_01 0.7 "
         "Range_lightning_01 0.7 Range_lightningexpld_01 0.7 Range_magic_01 0.3 Range_magic_02 0.3 "
         "Range_magicexpld_01 0.3 Range_riflereload_01 0.9 Range_rifleshoot_01 0.8 Range_rifleshoot_02 0.8 "
         "Range_rifleshoot_03 0.8 Recharge_lvup 0.8 Summons_alliance 0.6 Summons_boss 1 Summons_enemy 0.5 "
         "Melee_cobraattack_01 0.8 Melee_frostattack_01 0.8 Range_cannonexpld_01 0.8 "
         "Range_cannonreload_01 0.8 Range_cannonshoot_01 0.8 Boss_die_01 1 Tower_fall_01 1"},
        {"Sound/SoundFx/UI/",
         "Common_button 0.8 Common_button_cannot 0.5 Common_select 0.8 Popup_getcharacter 0.8 "
         "Result_getstar 0.8 Result_getstar_short 0.8 Stage_pagemove 0.8 Reset_bonusability 0.8"},
    };
    std::map<eSound, Expected> clips;
    for (const auto& [folder, list] : folders) {
        std::istringstream in(list);
        std::string name;
        float volume = 0.0f;
        // Reads a name and its volume per round and ends when no complete pair is left. A
        // malformed number ends the list early too, which the count of 72 in the test then
        // reveals.
        while (in >> name >> volume) {
            // The lists use the enumerators' own names. One that matches no enumerator is reported
            // and skipped, so the rest of the list is still checked.
            const std::optional<eSound> sound = EnumFromName<eSound>(name);
            EXPECT_TRUE(sound.has_value()) << name;
            if (sound) {
                // emplace refuses a key that is already there, so a sound listed twice fails here
                // instead of silently replacing the first entry.
                EXPECT_TRUE(clips.emplace(*sound, Expected{folder, volume}).second) << name;
            }
        }
    }
    return clips;
}

// Compares in both directions: each table entry is looked up in the expected list, then each enum
// value is checked for being present or absent. The first pass finds wrong or surplus entries, the
// second finds missing and repeated ones.
TEST(SoundClipTableTest, EveryClipHasItsFolderAndVolumeAndNoOtherEntryExists) {
    const std::map<eSound, Expected> expected = ExpectedClips();
    // 5 music clips, 59 battle sounds and 8 interface sounds make 72. This guards the expected
    // list itself, so a slip in the strings above stops the test before the table is blamed.
    ASSERT_EQ(expected.size(), 72u);
    EXPECT_EQ(SoundClipTable::Entries().size(), expected.size());
    std::map<eSound, int> seen;
    for (const SoundClipEntry& entry : SoundClipTable::Entries()) {
        const std::string name(EnumName(entry.sound));
        // Counted before the look-up, so that surplus entries are included in the tally the last
        // loop reads.
        ++seen[entry.sound];
        const auto found = expected.find(entry.sound);
        if (found == expected.end()) {
            ADD_FAILURE() << name << " has an entry it should not have";
            // There is nothing to compare with, and the checks below would dereference the end
            // iterator.
            continue;
        }
        EXPECT_EQ(entry.folder, found->second.folder) << name;
        EXPECT_FLOAT_EQ(entry.volume, found->second.volume) << name;
        // The path is the folder followed by the enumerator's name, for example "Sound/BGM/" and
        // "BGM_Lobby". Renaming an enumerator therefore changes which resource is looked for.
        EXPECT_EQ(SoundClipTable::PathOf(entry), found->second.folder + name);
        EXPECT_EQ(SoundClipTable::IsMusic(entry), found->second.folder == "Sound/BGM/") << name;
    }
    for (eSound value : EnumValues<eSound>()) {
        const bool listed = expected.count(value) > 0;
        // For a value without an entry, operator[] creates a count of 0, which is just what an
        // unlisted sound should have. A listed sound that occurs twice gives 2 and fails.
        EXPECT_EQ(seen[value], listed ? 1 : 0) << EnumName(value);
        EXPECT_EQ(SoundClipTable::Find(value) != nullptr, listed) << EnumName(value);
    }
}

TEST(SoundClipTableTest, ExactlyTheThirteenGroupsHaveVariants) {
    // Each key is the first sound of a group and the number counts that sound too. The last loop
    // reaches the others by adding 0 to count - 1 to the key, so Melee_sword_01 with 3 covers 01,
    // 02 and 03. The members of a group must therefore stay next to each other in the enum.
    const std::map<eSound, int> groups{
        {eSound::Buttonskill_whirlwind_hit_01, 3},
        {eSound::Melee_daggercut_01, 3},
        {eSound::Melee_daggerstab_01, 2},
        {eSound::Melee_greataxe_01, 2},
        {eSound::Melee_greatsword_01, 2},
        {eSound::Melee_hammer_01, 2},
        {eSound::Melee_mace_01, 3},
        {eSound::Melee_smallaxe_01, 2},
        {eSound::Melee_spear_01, 2},
        {eSound::Melee_sword_01, 3},
        {eSound::Range_bowshoot_01, 2},
        {eSound::Range_magic_01, 2},
        {eSound::Range_rifleshoot_01, 3},
    };
    ASSERT_EQ(groups.size(), 13u);
    for (eSound value : EnumValues<eSound>()) {
        const auto found = groups.find(value);
        // Values that do not start a group must give 0, and that includes later members such as
        // Melee_sword_02.
        EXPECT_EQ(SoundManager::VariantCount(value), found == groups.end() ? 0 : found->second)
            << EnumName(value);
    }
    // Every variant a group can become is a clip of its own.
    for (const auto& [first, count] : groups)
        for (int i = 0; i < count; ++i)
            EXPECT_NE(SoundClipTable::Find(static_cast<eSound>(static_cast<int>(first) + i)), nullptr)
                << EnumName(first) << " + " << i;
}

}  // namespace
