// Feeds arbitrary bytes to the language loader as if they were a language file, then reads every text
// back through the formatting and conversion functions the screens use. Translators' files are outside
// input: whatever they hold may make a load fail with a message, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/BonusAbilityTableData.h"
#include "data/Enums.h"
#include "data/TextData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TextData texts;
    texts.InitTextData();
    if (!texts.LoadTextData(text, "LocalTxt/fuzz/TextData")) return 0;

    for (const TextType table : EnumValues<TextType>()) {
        if (table == TextType::MAX) continue;
        for (std::int32_t entry = 0; entry < TextData::ENTRY_COUNT; ++entry) {
            const std::string* found = texts.Find(table, entry);
            if (!found) continue;
            // Every text may be a format; fill it the way the screens do, with numbers and texts.
            (void)TextData::Format(*found, 1234.5f, "x", 7, -2.25);
            (void)TextData::Format(*found);
        }
    }
    for (const eUnitName unit : EnumValues<eUnitName>()) (void)texts.UnitNameInfoText(unit);
    for (const eUnitAtkType type : EnumValues<eUnitAtkType>()) (void)texts.AtkTypeInfoText(type);
    for (const eUnitAtkSpd speed : EnumValues<eUnitAtkSpd>()) (void)texts.AtkSpdInfoText(speed);
    for (const eUnitSkill skill : EnumValues<eUnitSkill>()) {
        (void)texts.UnitSkillName(skill);
        (void)texts.UnitSkillInfoText(skill, 12.5f, 3.0f, 1.25f);
    }
    for (const eSkillName skill : EnumValues<eSkillName>()) {
        (void)texts.btnSkillNameText(skill);
        (void)texts.btnSkillInfoText(skill, 100.0f, 2.0f, 5.0f, 30.0f);
    }
    BonusAbilityTableData row;
    row.m_fAbilityValue0 = 10.0f;
    row.m_fAbilityValue3 = 25.0f;
    for (const eBonusAbility ability : EnumValues<eBonusAbility>()) {
        row.m_eBonusAbility = ability;
        (void)texts.bonusAbilityInfoText(row);
    }
    for (const eDungeonType difficulty : EnumValues<eDungeonType>()) (void)texts.set_DiffiText(difficulty);
    return 0;
}
