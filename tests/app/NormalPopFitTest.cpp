// The generic notice and choice popup carries the texts of many screens; each of them, with the labels
// its screen gives the buttons, must fit the popup's boxes in every language.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "lobby/ShopCommon.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupControl.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/UIManager.h"
#include "tests/app/AppFixture.h"
#include "tests/app/TextFit.h"

namespace apptest {
namespace {

// Builds a table of popup uses and, for each language, opens every one in the real popup and
// measures its texts. An entry keeps a function instead of finished data, because the texts have
// to be read again after each language switch. Uses() makes the table once; the test then switches
// the language, calls each entry with the current TextData, and hands the opened popup's node to
// the bench. The popup manager is shared state, so the previous popup is released before the next
// one opens.
struct Use {
    const char* name;
    std::function<PopupData(const TextData&)> data;
};

PopupData Notice(std::string title, std::string body, const TextData& t) {
    PopupData data(PopupType::NOTICE, std::move(title), std::move(body));
    data.m_OkTextName = t.CommonUIText(1);
    return data;
}

// Unlike Notice, which sets one shared OK label, the caller passes both labels because they differ
// by screen: "rate" brings its own pair, the cloud questions use the common one.
PopupData Choice(std::string title, std::string body, std::string yes, std::string no) {
    PopupData data(PopupType::CHOICE, std::move(title), std::move(body));
    data.m_YesTextName = std::move(yes);
    data.m_NoTextName = std::move(no);
    return data;
}

// The popup's uses in the game, with the largest figures their formats are filled with.
std::vector<Use> Uses() {
    std::vector<Use> uses = {
        {"network", [](const TextData& t) { return Notice(t.ExText(4), t.ExText(5), t); }},
        {"empty_party",
         [](const TextData& t) {
             return Choice(t.ExText(1), t.ExText(0), t.CommonUIText(3), t.CommonUIText(2));
         }},
        {"gift_jewels",
         [](const TextData& t) {
             return Notice(t.MainLobbyText(13), TextData::Format(t.MainLobbyText(8), 99999), t);
         }},
        {"gift_coins",
         [](const TextData& t) {
             return Notice(t.MainLobbyText(13), TextData::Format(t.MainLobbyText(14), 99999), t);
         }},
        {"rate",
         [](const TextData& t) {
             return Choice(t.EtcPopupText(2), t.EtcPopupText(3), t.EtcPopupText(4), t.EtcPopupText(5));
         }},
        {"double_reward",
         [](const TextData& t) { return Notice(t.BattleResultText(18), t.BattleResultText(19), t); }},
        {"cloud_saved", [](const TextData& t) { return Notice(t.ExText(6), t.OptionText(24), t); }},
        {"cloud_failed", [](const TextData& t) { return Notice(t.ExText(6), t.ExText(9), t); }},
        {"cloud_restored", [](const TextData& t) { return Notice(t.ExText(6), t.OptionText(21), t); }},
        {"cloud_none", [](const TextData& t) { return Notice(t.OptionText(25), t.OptionText(26), t); }},
        {"cloud_backup",
         [](const TextData& t) {
             return Choice(t.OptionText(7), t.OptionText(15), t.CommonUIText(3), t.CommonUIText(2));
         }},
        {"cloud_restore",
         [](const TextData& t) {
             return Choice(t.OptionText(7), t.OptionText(16), t.CommonUIText(3), t.CommonUIText(2));
         }},
    };
    // The currency is captured by value, since the entry runs long after this loop has ended. COIN
    // takes ShopText(0) as its title, JEWEL ShopText(1).
    for (const ePointType currency : {ePointType::COIN, ePointType::JEWEL})
        uses.push_back(
            {currency == ePointType::COIN ? "buy_coins" : "buy_jewels", [currency](const TextData& t) {
                 return Choice(t.ShopText(currency == ePointType::COIN ? 0 : 1),
                               TextData::Format(t.ShopText(8), shopui::Amount(999999), shopui::Amount(99999)),
                               t.ShopText(10), t.CommonUIText(2));
             }});
    // A unit not for sale yet says what unlocks it, under the unit's name.
    for (int u = EnumToInt(eUnitName::PEASANT); u < EnumToInt(eUnitName::ALLIANCE_MAX); ++u) {
        const auto unit = static_cast<eUnitName>(u);
        const UnlockTableData* unlock = TableDataManager::Instance().get_UnlockUnitTableData(unit);
        // Units without an unlock row add no entry, so the length of the list depends on the table
        // data.
        if (!unlock) continue;
        // Only the row's pointer is captured, so the table must keep its rows in place until the
        // last language is done. The note itself is built on each call, after the language switch.
        uses.push_back({"unit_locked", [unit, unlock](const TextData& t) {
                            return Notice(t.UnitNameInfoText(unit), shopui::UnlockNote(unlock, false), t);
                        }});
    }
    return uses;
}

TEST_F(AppTest, EveryUseOfTheGenericPopupFitsInEveryLanguage) {
    MakeApp();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    TextFitBench bench;
    ASSERT_TRUE(bench.ready()) << SDL_GetError();
    const std::vector<Use> uses = Uses();
    // Twelve fixed entries and two currencies make 14, so this needs at least seven locked units;
    // it catches an unlock table that came back empty and would otherwise be skipped in silence.
    ASSERT_GT(uses.size(), 20u);
    int checked = 0;
    for (int l = 0; l < EnumToInt(eLanguage::MAX); ++l) {
        ASSERT_TRUE(bench.SetLanguage(static_cast<eLanguage>(l)));
        for (const Use& use : uses) {
            PopUpManager::Instance().releaseAllPopUp();
            PopupControl* popup =
                PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, use.data(TextData::Instance()));
            // Stops the test here, as popup is dereferenced below.
            ASSERT_NE(popup, nullptr) << use.name;
            UIManager::Instance().AdaptLayout();
            // The sum guards against a bench that finds no texts and so passes: with 21 uses the
            // final check wants at least 15 * 21 * 3 = 945.
            checked += bench.Check(popup->Owner(), use.name);
        }
    }
    // The loop releases only before opening, so the last popup is still up here.
    PopUpManager::Instance().releaseAllPopUp();
    // A title, a text and one or two labels a use.
    EXPECT_GE(checked, 15 * static_cast<int>(uses.size()) * 3);
}

}  // namespace
}  // namespace apptest
