/*
 * Tells the engine's warm-up which interface resources to prepare, and in what order. Each entry
 * joins a resource path, a function that finds the layer it opens on, a scale, the list items
 * placed inside it and the alternate pictures its nodes may show. AddScreen and AddPopup fill in
 * the path, layer and scale, so Register only lists the kinds with their items and pictures. Node
 * paths and sheet names are plain strings here, so a node renamed in a resource has to be renamed
 * in this list too.
 */
#include "lobby/LobbyWarmup.h"

#include <string>
#include <utility>
#include <vector>

#include "data/DefineClass.h"
#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "engine/ui/InterfaceWarmup.h"
#include "lobby/ShopCommon.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/UIManager.h"

namespace LobbyWarmup {
namespace {

using Part = engine::InterfaceWarmup::Part;
using Alternates = engine::InterfaceWarmup::Alternates;

// The layers the screens open on; nullptr until the interface is made (the warm-up waits for it).
engine::Node* ScreenLayer() {
    // Existing is asked instead of Instance, so that a missing manager is reported as nullptr for
    // the warm-up to wait on.
    UIManager* ui = UIManager::Existing();
    return ui ? &ui->Owner() : nullptr;
}

engine::Node* SecondPageLayer() {
    UIManager* ui = UIManager::Existing();
    engine::Node* page2 = ui ? ui->Page2Layer() : nullptr;
    // Falls back to the ordinary screen layer when there is no second page; the result is still
    // nullptr while there is no UIManager.
    return page2 ? page2 : ScreenLayer();
}

engine::Node* PopupLayer() {
    // The UIManager test guards the PopUpManager call: popups wait for the same interface as the
    // screens do.
    return UIManager::Existing() ? &PopUpManager::Instance().Owner() : nullptr;
}

void AddScreen(eUI_InfoType kind, std::vector<Part> parts = {}, std::vector<Alternates> alternates = {}) {
    // These two kinds are prepared on the second page layer, the others on the screen layer. A
    // kind that moves between layers must be changed here as well.
    const bool page2 = kind == eUI_InfoType::CASHSHOPUI || kind == eUI_InfoType::BONUSABILITIESUI;
    // The layer is passed as a function, not as a node, so Register can run before the interface
    // exists and the layer is looked up later. The path comes from the array indexed by the kind's
    // enum value, so array and enum must keep the same order.
    engine::InterfaceWarmup::Instance().Add(
        {UIManager::m_UIObjectArr[static_cast<std::size_t>(EnumToInt(kind))],
         page2 ? SecondPageLayer : ScreenLayer, 1.0f, std::move(parts), std::move(alternates)});
}

void AddPopup(PopUpUI kind, std::vector<Part> parts = {}, std::vector<Alternates> alternates = {}) {
    // Popups are prepared at POPUP_SCALE where screens use 1.0. Pictures are rasterised for a
    // size, so this scale has to agree with the one popups are shown at.
    engine::InterfaceWarmup::Instance().Add({PopUpManager::PopupResourcePath(kind), PopupLayer,
                                             DefineClass::POPUP_SCALE, std::move(parts),
                                             std::move(alternates)});
}

}  // namespace

void Register() {
    const std::string faces(TextData::MultiSpriteUnitFacePath);
    const std::string skills(TextData::MultiSpriteUiBattlePath);
    const std::string economy(shopui::kSheet);
    // A price button shows its locked or top-level look, and the currency it asks for.
    auto priceButton = [&economy](const std::string& path) {
        // For "m_objPrice" this gives two entries, one for the node "m_objPrice" itself and one
        // for its child "m_objPrice/m_iPointIcon", both taken from the economy sheet.
        return std::vector<Alternates>{{path, economy, {"CommonBtn_5", "CommonBtn_6"}},
                                       {path + "/m_iPointIcon", economy, {"CommonIcon_31", "CommonIcon_40"}}};
    };
    // Joins two lists of alternates, so that an item can have its face or skill picture and its
    // price button together. The first list is taken by value and extended, which leaves the
    // caller's lists unchanged.
    auto with = [](std::vector<Alternates> a, const std::vector<Alternates>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    engine::InterfaceWarmup& warmup = engine::InterfaceWarmup::Instance();
    // The interface's own hidden parts first: the bars and the screens' common backdrop.
    warmup.Add({"", ScreenLayer, 1.0f, {}, {}});
    // Then in the order a player meets them: the lobby and its daily bonus, the map and a stage, the
    // army and the shop, then the rest.
    AddScreen(eUI_InfoType::LOBBY_MENU);
    AddPopup(PopUpUI::DAIRYBONUSPOP);
    // A part names the parent node, the item resource placed under it and the item's own
    // alternates; the map's stage objects have none.
    AddScreen(eUI_InfoType::NORMALWORLD, {{"Stages", "UI/WorldMap/StageObj", {}}});
    AddScreen(
        eUI_InfoType::STAGEINFOENTER,
        {{"Panel/m_objGeneralStage/EnemyBox/m_monListTr",
          "UI/WorldMap/MonListIcon",
          {{"m_Img_MonUnit", faces}}}},
        {{"Panel/ArmyBox/Slots/PartySlot0/Icon", faces}, {"Panel/ArmyBox/Slots/SkillSlot0/Icon", skills}});
    // Paths inside a part's alternates start at the list item, as in "m_Img_Unit", while those in
    // the last argument start at the screen, as in "Panel/...".
    AddScreen(eUI_InfoType::ARMYUNITINFOUI,
              {{"Panel/ListBox/m_Contents0", "UI/Unit/UnitListIcon", {{"m_Img_Unit", faces}}},
               {"Panel/ListBox/m_Contents1", "UI/Unit/SkillListIcon", {{"IconBack/m_Img_Skill", skills}}}},
              {{"Panel/m_BattleSettingObjs0/PartySlot0/Icon", faces},
               {"Panel/m_BattleSettingObjs1/SkillSlot0/Icon", skills}});
    AddScreen(eUI_InfoType::RESULT_CLEAR);
    AddScreen(eUI_InfoType::SHOPUI,
              {{"Panel/ListBox/m_Contents0", "UI/Shop/ShopUnitListItem",
                with({{"Face/m_Img_Unit", faces}}, priceButton("m_objPrice"))},
               {"Panel/ListBox/m_Contents1", "UI/Shop/ShopUnitListItem", {}},
               {"Panel/ListBox/m_Contents2", "UI/Shop/ShopSkillListItem",
                with({{"IconBack/m_Img_Skill", skills}}, priceButton("m_objPrice"))},
               {"Panel/ListBox/m_Contents3", "UI/Shop/ShopEtcListItem", priceButton("m_objPrice")}});
    // There are no list items here, so the empty braces hold the parts' place and the pictures go
    // in as alternates of the screen itself.
    AddScreen(eUI_InfoType::UNITINFOUI, {},
              with({{"Panel/Left/m_trFigure/Face/m_Img_Unit", faces}}, priceButton("Panel/Info/m_btnBuy")));
    AddScreen(eUI_InfoType::SKILLINFOUI, {}, priceButton("Panel/m_btnBuy"));
    AddScreen(eUI_InfoType::ETCINFOUI, {}, priceButton("Panel/m_btnBuy"));
    AddScreen(eUI_InfoType::CASHSHOPUI,
              {{"Panel/ListBox/m_Contents", "UI/CoinJewelShop/CashShopListItem", {}}});
    AddScreen(eUI_InfoType::ENDLESSMODE);
    AddPopup(PopUpUI::SHOPLISTITEMPOP, {}, {{"Panel/m_trIcon/m_objFace/m_iFace", faces}});
    AddPopup(PopUpUI::BONUSABILITYPOP, {{"Panel/m_trContent", "UI/BonusAbility/BonusAbilityIcon", {}}});
    AddPopup(PopUpUI::NORMALPOP);
    AddPopup(PopUpUI::COINJEWELSHOPPOP);
    AddPopup(PopUpUI::UNLOCKINFOPOP, {}, {{"Panel/Picture/Icon", faces}});
    AddPopup(PopUpUI::ENDLESSUNLOCKPOP);
    // The drop rates last: seldom opened, and the first to go when the cache's share runs out.
    AddScreen(eUI_InfoType::BONUSABILITIESUI,
              {{"Panel/m_trContent", "UI/BonusAbility/BonusAbilityRate", {}}});
    AddPopup(PopUpUI::BONUSABILITIESRATESPOP,
             {{"Panel/m_trContent", "UI/BonusAbility/BonusAbilityRate", {}}});
}

}  // namespace LobbyWarmup
