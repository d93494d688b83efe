/*
 * Checks the plain data a popup is opened with: how its type flags come down to one effective
 * type, where the constructors put their arguments and what the label getters give for a label
 * that is not set. Nothing here opens a popup, so no scene or manager is set up.
 */
#include "shell/ui/PopupData.h"

#include <gtest/gtest.h>

namespace {

// Joins the flags as integers and casts back; the result need not be an enumerator of its own.
PopupType Flags(std::initializer_list<PopupType> bits) {
    std::int32_t value = 0;
    for (PopupType bit : bits) value |= EnumToInt(bit);
    return static_cast<PopupType>(value);
}

TEST(PopupDataTest, EffectiveTypePrefersNoticeThenChoice) {
    struct Case {
        PopupType stored;
        PopupType effective;
    };
    // NOTICE wins wherever it is set, then CHOICE, whatever other flag is there. A value with
    // neither comes back as stored.
    const Case cases[] = {
        {PopupType::NONE, PopupType::NONE},
        {PopupType::NOTICE, PopupType::NOTICE},
        {PopupType::CHOICE, PopupType::CHOICE},
        {Flags({PopupType::NOTICE, PopupType::CHOICE}), PopupType::NOTICE},
        {Flags({PopupType::CHOICE, PopupType::WARNING}), PopupType::CHOICE},
        {Flags({PopupType::NOTICE, PopupType::WARNING}), PopupType::NOTICE},
        {PopupType::WARNING, PopupType::WARNING},
        {PopupType::THREECHOICE, PopupType::THREECHOICE},
    };
    for (const Case& c : cases) {
        PopupData data(c.stored, "t", "i");
        EXPECT_EQ(data.type(), c.effective) << EnumToInt(c.stored);
    }
}

TEST(PopupDataTest, TextConstructorsAndLabels) {
    PopupData notice("Not enough jewels");
    // A lone text makes a NOTICE and lands in the sub text, not in the info text. It also leaves
    // the delegate empty.
    EXPECT_EQ(notice.m_PopupType, PopupType::NOTICE);
    EXPECT_EQ(notice.m_sSubText, "Not enough jewels");
    EXPECT_TRUE(notice.m_sInfoText.empty());
    EXPECT_FALSE(notice.m_ResultDel);

    int calls = 0;
    PopupData choice(PopupType::CHOICE, "Quit", "Leave the game?",
                     [&calls](PopResult, std::any) { ++calls; });
    EXPECT_EQ(choice.m_sTitle, "Quit");
    EXPECT_EQ(choice.m_sInfoText, "Leave the game?");
    choice.m_ResultDel(PopResult::YES, {});
    EXPECT_EQ(calls, 1);

    // A label that was never set and one set to an empty string, as m_NoTextName below, both read
    // as "NotNull".
    EXPECT_EQ(choice.OkTextName(), "NotNull");
    choice.m_YesTextName = "Yes";
    choice.m_NoTextName = "";
    EXPECT_EQ(choice.YesTextName(), "Yes");
    EXPECT_EQ(choice.NoTextName(), "NotNull");
}

TEST(PopupDataTest, RecordConstructorsKeepTheirRecord) {
    EXPECT_EQ(PopupData(ePointType::JEWEL).m_ePointType, ePointType::JEWEL);
    EXPECT_EQ(PopupData(eDungeonType::HELL).m_eDungeonType, eDungeonType::HELL);
    PopupData setting(eBattleSettingType::SKILL, "WHIRLWIND");
    EXPECT_EQ(setting.m_eBattleSettingType, eBattleSettingType::SKILL);
    EXPECT_EQ(setting.m_sNameText, "WHIRLWIND");
    // A null record is accepted, and the type stays NONE, where a lone text would make it NOTICE.
    EXPECT_EQ(PopupData(std::shared_ptr<UnitData>()).m_PopupType, PopupType::NONE);
}

}  // namespace
