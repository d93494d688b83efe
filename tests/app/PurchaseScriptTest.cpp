// The purchase paths of the lobby as a player walks them, through the screens' own controls and the
// script commands of `lanehold --headless --script`, on a real store in the test's data folder; after
// each purchase `lanehold-save show` must find it stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "battle/Base.h"
#include "battle/BattleManager.h"
#include "battle/EnergyGage.h"
#include "data/RechargeTableData.h"
#include "data/TableDataManager.h"
#include "engine/backend/ScriptRunner.h"
#include "progress/BackupTool.h"
#include "progress/CloudSave.h"
#include "progress/SaveTool.h"
#include "tests/app/GameScriptFixture.h"

namespace apptest {
namespace {

using Json = nlohmann::json;

class PurchaseScriptTest : public ScriptTest {
  protected:
    // lanehold-save on the test's data folder; fails the test unless it succeeds.
    std::string SaveTool(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(dataDir.Path().string());
        std::ostringstream shown, err;
        // As lanehold-save's main hands the backup commands on.
        const int exit =
            BackupTool::Handles(args) ? BackupTool::Run(args, shown, err) : SaveTool::Run(args, shown, err);
        EXPECT_EQ(exit, SaveTool::kExitOk) << args[0] << ": " << err.str();
        return shown.str();
    }
    // What `lanehold-save show` prints, read back.
    Json Record() { return Json::parse(Show()); }

    // A new player written by `lanehold-save init`, changed through the backup the tool exports and
    // imports again (the way a player's record is moved between devices).
    void PrepareRecord(const std::function<void(CloudSave::Json&)>& change) {
        SaveTool({"init"});
        const std::filesystem::path file = dataDir.Path() / "backup.txt";
        SaveTool({"export-backup", file.string()});
        std::ifstream in(file);
        const std::string blob((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CloudSave::Json record = CloudSave::DecodeSnapshot(blob);
        change(record);
        std::ofstream(file, std::ios::trunc) << CloudSave::EncodeSnapshot(record);
        SaveTool({"import-backup", file.string()});
    }

    // A tap, then time for the screen it opens to come in.
    void Tap(const std::string& path) {
        Run("tap " + path);
        Run("wait 0.5");
    }
    std::string Text(const std::string& path) {
        out.str("");
        if (!runner->RunLine("text " + path)) {
            ADD_FAILURE() << path << ": " << runner->Error();
            return {};
        }
        std::string shown = out.str();
        if (!shown.empty() && shown.back() == '\n') shown.pop_back();
        return shown;
    }
    std::string Screen() { return State()["screen"]; }
    Json Popups() { return State()["popups"]; }
    // The sprite a node's renderer or image draws, as `dump` reports it.
    std::string Sprite(const std::string& path) {
        out.str("");
        EXPECT_TRUE(runner->RunLine("dump")) << runner->Error();
        const Json dump = Json::parse(out.str());
        std::string found;
        std::function<void(const Json&)> walk = [&](const Json& node) {
            if (node.value("path", "") == path)
                for (const Json& component : node.value("components", Json::array()))
                    if (component.contains("sprite")) found = component.value("sprite", "");
            for (const Json& child : node.value("children", Json::array())) walk(child);
        };
        for (const Json& scene : dump["scenes"])
            for (const Json& node : scene["nodes"]) walk(node);
        return found;
    }

    static std::int64_t Coins(const Json& record) { return record["UserGoods"]["MoneyList"]["2"]; }
    static std::int64_t Jewels(const Json& record) { return record["UserGoods"]["MoneyList"]["1"]; }
    static Json Unit(const Json& record, const std::string& name) {
        for (const Json& unit : record["UnitList"])
            if (unit["UnitName"] == name) return unit;
        return nullptr;
    }
    // An amount as the screens write it ("1,000").
    static std::int64_t Price(const std::string& text) {
        std::string digits;
        for (char c : text)
            if (c != ',') digits += c;
        std::size_t used = 0;
        const std::int64_t amount = std::stoll(digits, &used);
        EXPECT_EQ(used, digits.size()) << text;
        return amount;
    }

    // From the logo to the lobby of a record without the intro seen: skip it, take today's bonus.
    void ToTheLobby() {
        Run("wait 9");
        if (State()["main"] == "INTRO") {
            const std::string skip = IntroSkipPath();
            ASSERT_FALSE(skip.empty());
            Tap(skip);
            Run("wait 1");
        }
        ASSERT_EQ(State()["main"], "MENU");
        if (Popups() == Json::array({"DAIRYBONUSPOP"})) Tap("Canvas/DAIRYBONUSPOP/Panel/TouchOkButton");
        ASSERT_EQ(Popups(), Json::array());
    }
};

TEST_F(PurchaseScriptTest, ThePurchasePathsOfTheLobbyAreStoredAndSurviveARestart) {
    PrepareRecord([](CloudSave::Json& record) {
        // A peasant one level short of its first bonus slot, and something to spend.
        record["UnitList"][0]["UnitLv"] = 9;
        record["UserGoods"]["MoneyList"] = {{"1", 500}, {"2", 1600}};
    });
    Launch("en", "us");
    ToTheLobby();
    Json before = Record();
    const std::string lobbyBase = "LobbyBg/Near/Base";
    EXPECT_EQ(Sprite(lobbyBase), "CastleAlliance_1");

    // The top bar's coin button opens the coin and jewel shop on its coin tab; its jewel button, pressed
    // while that shop is open, brings the same screen in on the jewel tab instead of stacking another.
    Tap("Canvas/TopUI/Coin/OnButtonShop");
    EXPECT_EQ(State()["screens"], Json::array({"LOBBY_MENU", "CASHSHOPUI"}));
    Run("expect Canvas/CASHSHOPUI/Panel/ListBox/m_Contents/coin_20000");
    Run("expect Canvas/CASHSHOPUI/Panel/m_TabList/m_Btns_Tab0/m_Unselect");
    Tap("Canvas/TopUI/Jewel/OnButtonShop");
    EXPECT_EQ(State()["screens"], Json::array({"LOBBY_MENU", "CASHSHOPUI"}));
    Run("expect Canvas/CASHSHOPUI/Panel/ListBox/m_Contents/jewel_20_ads");
    Run("expect Canvas/CASHSHOPUI/Panel/m_TabList/m_Btns_Tab1/m_Unselect");
    EXPECT_FALSE(Try("expect Canvas/CASHSHOPUI/Panel/m_TabList/m_Btns_Tab0/m_Unselect"));
    Run("back");
    Run("wait 0.5");
    ASSERT_EQ(State()["screens"], Json::array({"LOBBY_MENU"}));
    EXPECT_EQ(Record(), before) << "looking costs nothing";

    // The shop from the lobby's bottom bar.
    Tap("Canvas/BotUI/OnButtonClickShop");
    ASSERT_EQ(Screen(), "SHOPUI");

    // A skill's next level, on its information screen.
    Tap("Canvas/SHOPUI/Panel/m_TabList/m_Btns_Tab2");
    Tap("Canvas/SHOPUI/Panel/ListBox/m_Contents2/WHIRLWIND");
    ASSERT_EQ(Screen(), "SKILLINFOUI");
    EXPECT_EQ(Text("Canvas/SKILLINFOUI/Panel/Items/m_Item1/m_tLevel"), "Lv 2");
    const std::int64_t skillPrice = Price(Text("Canvas/SKILLINFOUI/Panel/m_btnBuy/m_tPrice"));
    Tap("Canvas/SKILLINFOUI/Panel/m_btnBuy");
    Json after = Record();
    EXPECT_EQ(after["SkillList"][0], Json({{"SkillName", "WHIRLWIND"}, {"SkillLv", 2}}));
    EXPECT_EQ(Coins(after), Coins(before) - skillPrice);
    EXPECT_EQ(Text("Canvas/SKILLINFOUI/Panel/Items/m_Item0/m_tLevel"), "Lv 2");
    Tap("Canvas/SKILLINFOUI/Panel/m_btnClose");
    ASSERT_EQ(Screen(), "SHOPUI");
    EXPECT_EQ(Text("Canvas/SHOPUI/Panel/ListBox/m_Contents2/WHIRLWIND/m_tLevel"), "Lv 2");

    // The peasant's tenth level opens its first bonus slot with a drawn ability.
    Tap("Canvas/SHOPUI/Panel/m_TabList/m_Btns_Tab0");
    Tap("Canvas/SHOPUI/Panel/ListBox/m_Contents0/PEASANT");
    ASSERT_EQ(Screen(), "UNITINFOUI");
    before = after;
    const std::int64_t unitPrice = Price(Text("Canvas/UNITINFOUI/Panel/Info/m_btnBuy/m_tPrice"));
    Tap("Canvas/UNITINFOUI/Panel/Info/m_btnBuy");
    after = Record();
    EXPECT_EQ(Coins(after), Coins(before) - unitPrice);
    Json peasant = Unit(after, "PEASANT");
    EXPECT_EQ(peasant["UnitLv"], 10);
    ASSERT_TRUE(peasant["BonusAbility"].is_array()) << peasant;
    const Json drawn = peasant["BonusAbility"][0];
    EXPECT_NE(drawn, "NONE");
    EXPECT_EQ(peasant["BonusAbility"][1], "NONE");
    EXPECT_EQ(Text("Canvas/UNITINFOUI/Panel/Left/m_tName"), "Peasant LV 10");
    Run("expect Canvas/UNITINFOUI/Panel/Bonus/Slots/m_BonusAbilityObj0/m_btnLock");

    // Redrawn for jewels: another ability, the jewels paid.
    const std::int64_t drawPrice = Price(Text("Canvas/UNITINFOUI/Panel/Bonus/m_btnDraw/m_tDrawPrice"));
    Tap("Canvas/UNITINFOUI/Panel/Bonus/m_btnDraw");
    before = after;
    after = Record();
    peasant = Unit(after, "PEASANT");
    EXPECT_EQ(Jewels(after), Jewels(before) - drawPrice);
    EXPECT_NE(peasant["BonusAbility"][0], drawn) << "a redraw never gives the same ability again";
    const Json redrawn = peasant["BonusAbility"][0];
    // Locked, it keeps its ability: the next redraw is refused and costs nothing.
    Tap("Canvas/UNITINFOUI/Panel/Bonus/Slots/m_BonusAbilityObj0/m_btnLock");
    before = after;
    after = Record();
    peasant = Unit(after, "PEASANT");
    EXPECT_EQ(peasant["BonusAbilityLock"], Json::array({true, false, false})) << peasant;
    Tap("Canvas/UNITINFOUI/Panel/Bonus/m_btnDraw");
    EXPECT_EQ(Record(), after);
    Tap("Canvas/UNITINFOUI/Panel/m_btnClose");
    ASSERT_EQ(Screen(), "SHOPUI");
    EXPECT_EQ(Text("Canvas/SHOPUI/Panel/ListBox/m_Contents0/PEASANT/m_tLevel"), "Lv 10");

    // The base's next level, on the upgrade screen.
    Tap("Canvas/SHOPUI/Panel/m_TabList/m_Btns_Tab3");
    Tap("Canvas/SHOPUI/Panel/ListBox/m_Contents3/BASE");
    ASSERT_EQ(Screen(), "ETCINFOUI");
    EXPECT_EQ(Text("Canvas/ETCINFOUI/Panel/Items/m_Item1/m_tLevel"), "Lv 2");
    before = after;
    Tap("Canvas/ETCINFOUI/Panel/m_btnBuy");
    after = Record();
    EXPECT_EQ(after["UserInfo"]["BaseLev"], 2);
    EXPECT_EQ(Coins(after),
              Coins(before) - TableDataManager::Instance().get_BaseTableData(2)->m_nPriceAmount);
    EXPECT_EQ(Text("Canvas/ETCINFOUI/Panel/Items/m_Item0/m_tLevel"), "Lv 2");
    Tap("Canvas/ETCINFOUI/Panel/m_btnClose");
    ASSERT_EQ(Screen(), "SHOPUI");

    // The recharge level's.
    Tap("Canvas/SHOPUI/Panel/ListBox/m_Contents3/RECHARGE");
    ASSERT_EQ(Screen(), "ETCINFOUI");
    EXPECT_EQ(Text("Canvas/ETCINFOUI/Panel/Items/m_Item0/m_tName"), "Recharge");
    before = after;
    const std::int64_t rechargePrice = Price(Text("Canvas/ETCINFOUI/Panel/m_btnBuy/m_tPrice"));
    Tap("Canvas/ETCINFOUI/Panel/m_btnBuy");
    after = Record();
    EXPECT_EQ(after["UserInfo"]["RechargeLev"], 2);
    EXPECT_EQ(Coins(after), Coins(before) - rechargePrice);
    Tap("Canvas/ETCINFOUI/Panel/m_btnClose");

    // The base's third level costs more coins than are left: refused, nothing paid, the coin shop
    // offered.
    Tap("Canvas/SHOPUI/Panel/ListBox/m_Contents3/BASE");
    ASSERT_EQ(Text("Canvas/ETCINFOUI/Panel/Items/m_Item0/m_tName"), "Base");
    const std::int64_t basePrice = Price(Text("Canvas/ETCINFOUI/Panel/m_btnBuy/m_tPrice"));
    ASSERT_LT(Coins(after), basePrice);
    Tap("Canvas/ETCINFOUI/Panel/m_btnBuy");
    EXPECT_EQ(Record(), after);
    ASSERT_EQ(Popups(), Json::array({"SHOPLISTITEMPOP"}));
    Tap("Canvas/SHOPLISTITEMPOP/Panel/btn_Yes");
    Json state = State();
    EXPECT_EQ(state["screens"], Json::array({"LOBBY_MENU", "SHOPUI", "ETCINFOUI", "CASHSHOPUI"}));
    EXPECT_EQ(state["popups"], Json::array());
    Run("expect Canvas/CASHSHOPUI/Panel/ListBox/m_Contents/coin_1000");
    // The top bar's jewel and coin buttons over the open shop only switch its tab.
    Tap("Canvas/TopUI/Jewel/OnButtonShop");
    EXPECT_EQ(State()["screens"], state["screens"]);
    Run("expect Canvas/CASHSHOPUI/Panel/ListBox/m_Contents/jewel_20_ads");
    EXPECT_FALSE(Try("expect Canvas/CASHSHOPUI/Panel/ListBox/m_Contents/coin_1000"));
    Tap("Canvas/TopUI/Coin/OnButtonShop");
    EXPECT_EQ(State()["screens"], state["screens"]);

    // A thousand coins for fifty jewels, asked first, then shown as received.
    const std::int64_t packPrice =
        Price(Text("Canvas/CASHSHOPUI/Panel/ListBox/m_Contents/coin_1000/m_btnBuy/m_tPrice"));
    Tap("Canvas/CASHSHOPUI/Panel/ListBox/m_Contents/coin_1000/m_btnBuy");
    ASSERT_EQ(Popups(), Json::array({"NORMALPOP"}));
    EXPECT_EQ(Record(), after) << "nothing is paid before the answer";
    EXPECT_EQ(Text("Canvas/NORMALPOP/Panel/Info"), "Buy 1,000 Coins for 50 Jewels?");
    Tap("Canvas/NORMALPOP/Panel/btn_Yes");
    before = after;
    after = Record();
    EXPECT_EQ(Jewels(after), Jewels(before) - packPrice);
    EXPECT_EQ(Coins(after), Coins(before) + 1000);
    ASSERT_EQ(Popups(), Json::array({"COINJEWELSHOPPOP"}));
    EXPECT_EQ(Text("Canvas/COINJEWELSHOPPOP/Panel/m_tAmount"), "+1,000");
    Tap("Canvas/COINJEWELSHOPPOP/Panel/btn_OK");
    EXPECT_EQ(Text("Canvas/TopUI/Coin/Text"), std::to_string(Coins(after)));

    // Back on the upgrade screen the base's third level is bought with the new coins.
    Tap("Canvas/CASHSHOPUI/Panel/m_btnClose");
    ASSERT_EQ(Screen(), "ETCINFOUI");
    before = after;
    Tap("Canvas/ETCINFOUI/Panel/m_btnBuy");
    after = Record();
    EXPECT_EQ(after["UserInfo"]["BaseLev"], 3);
    EXPECT_EQ(Coins(after), Coins(before) - basePrice);

    // The lobby's scenery keeps the base it was drawn with until the lobby is entered again.
    Run("back");
    Run("back");
    Run("wait 0.5");
    ASSERT_EQ(Screen(), "LOBBY_MENU");
    EXPECT_EQ(Sprite(lobbyBase), "CastleAlliance_1");

    // The next battle starts with the recharge level's energy cap and the base's hit points.
    Tap("Canvas/BotUI/OnButtonClickPlay");
    Tap("Canvas/NORMALWORLD/Stage01");
    Tap("Canvas/STAGEINFOENTER/m_btnStart");
    Run("wait 1");
    ASSERT_EQ(State()["main"], "GAME");
    EXPECT_EQ(Text("BattleManager/BattleUI/EnergyGage/textEnergyMax"),
              std::to_string(TableDataManager::Instance().get_RechargeTableData(2)->m_nMaxEnergy));
    Run("expect BattleManager/trBaseObjs/AllianceBase_3");
    EXPECT_EQ(BattleManager::Instance()->scBaseAlliance->hpMax,
              TableDataManager::Instance().get_BaseTableData(3)->m_nBaseHp);
    Run("autoplay greedy");
    for (int i = 0; i < 60 && State()["main"] == "GAME"; ++i) Run("wait 5");
    Run("autoplay none");
    ASSERT_EQ(Screen(), "RESULT_CLEAR");
    // The won stage unlocked the guard; its notice leads to the unit's screen, where coins buy it.
    Run("back");
    Run("wait 0.5");
    ASSERT_EQ(Popups(), Json::array({"UNLOCKINFOPOP"}));
    EXPECT_EQ(Record()["UserInfo"]["UnlockUnitList"], Json::array({"PEASANT", "GUARD"}));
    Tap("Canvas/UNLOCKINFOPOP/Panel/btn_Shop");
    ASSERT_EQ(Screen(), "UNITINFOUI");
    EXPECT_EQ(Text("Canvas/UNITINFOUI/Panel/Left/m_tName"), "Guard LV 1");
    const std::int64_t guardPrice = Price(Text("Canvas/UNITINFOUI/Panel/Info/m_btnBuy/m_tPrice"));
    before = Record();
    Tap("Canvas/UNITINFOUI/Panel/Info/m_btnBuy");
    after = Record();
    EXPECT_EQ(Coins(after), Coins(before) - guardPrice);
    EXPECT_EQ(Unit(after, "GUARD")["UnitLv"], 1);
    // A new unit goes into the party's first free slot, as its popup says.
    EXPECT_EQ(after["PartyUnitList"], Json::array({"PEASANT", "GUARD", "NONE", "NONE", "NONE", "NONE"}));
    ASSERT_EQ(Popups(), Json::array({"SHOPLISTITEMPOP"}));
    Tap("Canvas/SHOPLISTITEMPOP/Panel/btn_OK");
    Tap("Canvas/UNITINFOUI/Panel/m_btnClose");
    ASSERT_EQ(Screen(), "NORMALWORLD");
    Run("back");
    Run("wait 0.5");
    ASSERT_EQ(Screen(), "LOBBY_MENU");
    // Entered again after the battle, the lobby draws the base at its new level.
    EXPECT_EQ(Sprite(lobbyBase), "CastleAlliance_3");

    Tap("Canvas/BotUI/OnButtonClickArmy");
    ASSERT_EQ(Screen(), "ARMYUNITINFOUI");
    const std::string army = "Canvas/ARMYUNITINFOUI/Panel/";
    Run("expect " + army + "m_BattleSettingObjs0/PartySlot1/Icon");
    // Taken out of the party and put back in through the army screen's own taps.
    Tap(army + "ListBox/m_Contents0/GUARD");
    Tap(army + "m_Btn_Ok");
    EXPECT_EQ(Record()["PartyUnitList"], Json::array({"PEASANT", "NONE", "NONE", "NONE", "NONE", "NONE"}));
    Tap("Canvas/BotUI/OnButtonClickArmy");
    Tap(army + "ListBox/m_Contents0/GUARD");
    Tap(army + "m_Btn_Ok");
    after = Record();
    EXPECT_EQ(after["PartyUnitList"], Json::array({"PEASANT", "GUARD", "NONE", "NONE", "NONE", "NONE"}));
    ASSERT_EQ(Screen(), "LOBBY_MENU");

    // A new process on the same folder finds all of it: the record, the lobby's base, the shop's levels.
    NewProcess();
    Launch("en", "us");
    Run("wait 9");
    ASSERT_EQ(State()["main"], "MENU");
    EXPECT_EQ(Popups(), Json::array());
    EXPECT_EQ(Record(), after);
    EXPECT_EQ(Sprite(lobbyBase), "CastleAlliance_3");
    EXPECT_EQ(Text("Canvas/TopUI/Coin/Text"), std::to_string(Coins(after)));
    EXPECT_EQ(Text("Canvas/TopUI/Jewel/Text"), std::to_string(Jewels(after)));
    Tap("Canvas/BotUI/OnButtonClickShop");
    EXPECT_EQ(Text("Canvas/SHOPUI/Panel/ListBox/m_Contents0/PEASANT/m_tLevel"), "Lv 10");
    EXPECT_EQ(Text("Canvas/SHOPUI/Panel/ListBox/m_Contents0/GUARD/m_tLevel"), "Lv 1");
    Tap("Canvas/SHOPUI/Panel/ListBox/m_Contents0/PEASANT");
    // The redrawn ability, still locked.
    EXPECT_EQ(Sprite("DontDestroy/2_UIMain/PageUI/UNITINFOUI/Panel/Bonus/Slots/m_BonusAbilityObj0/m_btnLock"),
              "CommonIcon_50");
    EXPECT_EQ(Unit(Record(), "PEASANT")["BonusAbility"][0], redrawn);
}

}  // namespace
}  // namespace apptest
