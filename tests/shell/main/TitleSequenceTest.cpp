// The title sequence on first and later starts: consent, logo, agreement, loading, the language.
#include <gtest/gtest.h>

#include <fstream>

#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "engine/core/Resources.h"
#include "progress/UserMain.h"
#include "shell/main/DeviceLanguage.h"
#include "shell/main/Main.h"
#include "shell/main/TitleManager.h"
#include "shell/main/TitlePopups.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupControl.h"
#include "shell/ui/UIManager.h"
#include "tests/shell/main/ShellFixture.h"

namespace {

using shelltest::ShellTest;

// Logo popup: 3 s clear, 1 s to black, then it answers.
constexpr double kLogoSeconds = 4.2;

class TitleTest : public ShellTest {};

// Walks the longest path through the title: a consent country and a Korean device together bring
// up three popups, one after another. Each popup must be answered, or must run out in the logo's
// case, before the next one appears, so the order of the checks below is the order of the sequence
// itself.
TEST_F(TitleTest, FirstLaunchInKoreanInAnEuCountryAsksConsentShowsTheLogoAsksAgreementThenLoads) {
    Device("ko_KR", "de");
    Start();
    EXPECT_EQ(State(), eMainState::TITLE);
    EXPECT_EQ(Popups(), std::vector<PopUpUI>{PopUpUI::GDPRPOP});
    // Showing the consent popup already marks this key, while the agree key stays absent until OK
    // is pressed. The two keys tell "was asked" apart from "has answered".
    EXPECT_EQ(store.GetInt(TextData::GDPRBtnKey), 1);
    EXPECT_FALSE(store.HasKey(TextData::GDPRAgreeKey));
    EXPECT_TRUE(GameData::Instance().bEU_Country);
    Ok(PopUpUI::GDPRPOP);
    EXPECT_EQ(store.GetInt(TextData::GDPRAgreeKey), 1);
    EXPECT_EQ(Popups(), std::vector<PopUpUI>{PopUpUI::LOGOPOP});
    // The logo needs 3 + 1 = 4 seconds, so 4.2 leaves 0.2 seconds for the steps around the fade.
    Seconds(kLogoSeconds);
    EXPECT_EQ(Popups(), std::vector<PopUpUI>{PopUpUI::AGREEPOP});
    // Nothing is loaded until the agreement is given.
    EXPECT_TRUE(TableDataManager::Instance().DicUnitTable().empty());
    auto* agree = dynamic_cast<AgreePopControl*>(Top());
    ASSERT_NE(agree, nullptr);
    // The push switch is flipped once before OK and ends up stored as 0 below, so it starts
    // switched on. Flipping it after OK would come too late for the value that is stored.
    agree->TogglePush();
    Ok(PopUpUI::AGREEPOP);
    EXPECT_EQ(store.GetInt(TextData::GameAgreeKey), 1);
    EXPECT_EQ(store.GetInt(TextData::PushKey), 0);
    EXPECT_EQ(store.GetInt("LanguageCode"), EnumToInt(eLanguage::ko));
    EXPECT_FALSE(TableDataManager::Instance().DicUnitTable().empty());
    // The record was read and written: the first start's peasant is in the store.
    EXPECT_TRUE(UserMain::Instance().haveUnit(eUnitName::PEASANT));
    EXPECT_TRUE(store.HasKey("UnitList"));
    EXPECT_TRUE(Popups().empty());
}

// The device is again a Korean one in a consent country, so the stored answers alone explain why
// neither the consent nor the agreement popup comes back.
TEST_F(TitleTest, ALaterLaunchShowsOnlyTheLogoThenGoesStraightToTheLobby) {
    Device("ko_KR", "de");
    // The answers must be in the store before Start, because the title decides from them which
    // popups to show.
    shelltest::StoreSeenEverything(store, eLanguage::ko);
    Start();
    EXPECT_EQ(Popups(), std::vector<PopUpUI>{PopUpUI::LOGOPOP});
    Seconds(kLogoSeconds);
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(State(), eMainState::MENU);
    EXPECT_EQ(Screens(), std::vector<eUI_InfoType>{eUI_InfoType::LOBBY_MENU});
    EXPECT_FALSE(GameData::Instance().FirstRunApp);
}

TEST_F(TitleTest, OutsideTheConsentCountriesNoConsentIsAskedAndItIsSettled) {
    // Exact and case-sensitive: an upper-case or empty code is outside the list.
    for (const char* country : {"us", "", "DE", "kr"}) {
        EXPECT_FALSE(TitleManager::IsConsentCountry(country)) << country;
    }
    for (const char* country : {"gr", "gb", "is", "li", "no", "bg"})
        EXPECT_TRUE(TitleManager::IsConsentCountry(country));
    // Pinning the size catches a country added to or dropped from the list that the few samples
    // above would miss.
    EXPECT_EQ(TitleManager::EU_Countrys.size(), 31u);
    Device("en_US", "us");
    Start();
    EXPECT_EQ(Popups(), std::vector<PopUpUI>{PopUpUI::LOGOPOP});
    // Outside the list the agreement is stored as given without a popup, so a later start finds
    // the question settled. The other key stays absent because no consent popup was shown.
    EXPECT_EQ(store.GetInt(TextData::GDPRAgreeKey), 1);
    EXPECT_FALSE(store.HasKey(TextData::GDPRBtnKey));
    EXPECT_FALSE(GameData::Instance().bEU_Country);
}

TEST_F(TitleTest, AnAnswerOtherThanOkLeavesTheSequenceWaiting) {
    Device("ko", "fr");
    Start();
    auto* consent = Top();
    ASSERT_NE(consent, nullptr);
    // The popup's own close button quits during the title; the generic answers do nothing.
    consent->sendPopResult(PopResult::NO, {});
    // One step gives the sequence the chance to act on the answer. The popup is gone afterwards,
    // yet the state is still TITLE, the key is unset and no table has been loaded.
    Step();
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(State(), eMainState::TITLE);
    EXPECT_FALSE(store.HasKey(TextData::GDPRAgreeKey));
    EXPECT_TRUE(TableDataManager::Instance().DicUnitTable().empty());
}

struct LanguageCase {
    const char* device;
    eLanguage expected;
};

TEST_F(TitleTest, TheDevicesLanguageIsMappedOnce) {
    // The rows that are easy to break: plain "zh" becomes traditional Chinese while the script tag
    // "Hans" gives the simplified one whatever the region, European Portuguese shares the
    // Brazilian texts, and "in" is the old code for Indonesian. Languages without texts, such as
    // "nl", and an empty code fall back to English.
    const LanguageCase cases[] = {
        {"ko_KR", eLanguage::ko},    {"ja", eLanguage::ja},    {"zh_CN", eLanguage::zh_cn},
        {"zh_TW", eLanguage::zh_tw}, {"zh", eLanguage::zh_tw}, {"zh_Hans_SG", eLanguage::zh_cn},
        {"pt_PT", eLanguage::pt_br}, {"es_MX", eLanguage::es}, {"in_ID", eLanguage::id},
        {"fr_CA", eLanguage::fr},    {"de_AT", eLanguage::de}, {"it", eLanguage::it},
        {"ru", eLanguage::ru},       {"th", eLanguage::th},    {"tr", eLanguage::tr},
        {"vi", eLanguage::vi},       {"nl", eLanguage::en},    {"sv_SE", eLanguage::en},
        {"", eLanguage::en},
    };
    for (const LanguageCase& c : cases) EXPECT_EQ(DeviceLanguage::Map(c.device), c.expected) << c.device;
}

TEST_F(TitleTest, AnUnmappedLanguageStartsInEnglishAndStoresIt) {
    Device("nl_NL", "us");
    Start();
    EXPECT_EQ(TheMain().language(), eLanguage::en);
    // With -1 as the fallback, a key that was not written fails the comparison instead of reading
    // as the value of some language.
    EXPECT_EQ(store.GetInt("LanguageCode", -1), EnumToInt(eLanguage::en));
    EXPECT_EQ(TextData::Instance().MainLobbyText(11), "Quit Game");
}

TEST_F(TitleTest, TheStoredLanguageWinsOverTheDevices) {
    Device("ko_KR", "us");
    // Stored before Start, since the language is chosen while the title starts up. The device says
    // Korean, so a wrong priority would show both in the language and in an agreement popup.
    store.SetInt("LanguageCode", EnumToInt(eLanguage::ja));
    Start();
    EXPECT_EQ(TheMain().language(), eLanguage::ja);
    EXPECT_EQ(store.GetInt("LanguageCode"), EnumToInt(eLanguage::ja));
    // Not Korean: no agreement popup after the logo.
    Seconds(kLogoSeconds);
    EXPECT_TRUE(Popups().empty());
    EXPECT_FALSE(TableDataManager::Instance().DicUnitTable().empty());
}

TEST_F(TitleTest, TheTablesAreReadInIndexOrderWithTheFiveWaveResourcesUnderIndexThree) {
    shelltest::StoreSeenEverything(store, eLanguage::en);
    Start();
    Seconds(kLogoSeconds);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < TitleManager::JsonDataFileNames.size(); ++i) {
        const std::string name = "JsonData/" + std::string(TitleManager::JsonDataFileNames[i]);
        // Index 3 stands for five resources whose names end in 0 to 4, so it adds five names where
        // the other indices add one. Moving a table in front of it would shift the special case to
        // the wrong name.
        if (i == 3)
            for (int part = 0; part < 5; ++part) expected.push_back(name + std::to_string(part));
        else
            expected.push_back(name);
    }
    EXPECT_EQ(TitleManager::Instance().LoadedResources(), expected);
    // The wave rows stand in the store in the order of the five files.
    std::vector<std::int32_t> fileOrder;
    for (int part = 0; part < 5; ++part)
        for (const auto& row :
             engine::Resources::Instance().LoadJson("JsonData/WaveTableData" + std::to_string(part)))
            fileOrder.push_back(row.at("WaveIndex").get<std::int32_t>());
    std::vector<std::int32_t> stored;
    for (const auto& [index, row] : TableDataManager::Instance().DicWaveTable()) stored.push_back(index);
    // Compares sequences, not sets: rows kept in another order than the files list them would fail
    // even with the same indices present.
    EXPECT_EQ(stored, fileOrder);
}

TEST_F(TitleTest, ATableThatIsNotAListStopsTheStartNamingTheFile) {
    // Replaces one table with a JSON object before the start, so loading meets valid JSON of the
    // wrong shape.
    Overlay({{"JsonData/BaseTableData.json", R"({"not": "a list"})"}});
    shelltest::StoreSeenEverything(store, eLanguage::en);
    Start();
    try {
        // With everything already answered, loading begins as soon as the logo ends, so the
        // exception comes out of this call and has to be caught around it.
        Seconds(kLogoSeconds);
        FAIL() << "the start went on";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("JsonData/BaseTableData"), std::string::npos) << e.what();
    }
}

}  // namespace
