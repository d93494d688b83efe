/*
 * Fills the four-tab shop and its entries from the player's records and the data tables. BringIn
 * takes the tab from GameData.n_battleSettingNum; set_BattleSettingType then shows that tab's
 * content box, creates or refreshes its entries, and has LayoutPage spread them over pages.
 * Entries are made on the first visit and kept, so later visits refill them in place. Nothing is
 * paid for here: a tapped entry writes its name or kind and its tab number into GameData and opens
 * the matching detail screen over the shop. That same tab number decides where the shop opens next
 * time.
 */
#include "lobby/UnitSkillShopUI.h"

#include <algorithm>

#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "data/UnitTableData.h"
#include "engine/scene/Node.h"
#include "engine/ui/TemplateLoader.h"
#include "lobby/ShopCommon.h"
#include "lobby/StageInfoIcons.h"
#include "progress/BaseData.h"
#include "progress/RechargeData.h"
#include "progress/UserMain.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

constexpr const char* kUnitItemPath = "UI/Shop/ShopUnitListItem";
constexpr const char* kSkillItemPath = "UI/Shop/ShopSkillListItem";
constexpr const char* kEtcItemPath = "UI/Shop/ShopEtcListItem";

// The grid of a page, in the content box's units.
constexpr float kUnitPitchX = 200.0f;
constexpr float kUnitPitchY = 166.0f;
// With kUnitsPerPage at 8, four columns give two rows to a page.
constexpr int kUnitColumns = 4;
constexpr float kSkillPitchX = 400.0f;
constexpr float kSkillPitchY = 108.0f;
constexpr int kSkillColumns = 2;
// No vertical pitch goes with this one, because the two entries of that tab share a single row.
constexpr float kEtcPitchX = 404.0f;

void Play(eSound sound) {
    UIHooks::Instance().PlaySound(sound);
}

std::string LevelText(int level) {
    return TextData::Format(TextData::StatInfoText[8], level);
}

std::string HpAtk(const UnitData& unit) {
    return TextData::Format(TextData::StatInfoText[9], unit.hpMax(), unit.atk());
}

// Places entry `index` of a page in a grid of `columns`, centred in the content box.
void PlaceInGrid(engine::Node* node, int index, int columns, int rows, float pitchX, float pitchY) {
    if (!node) return;
    const int column = index % columns;
    const int row = index / columns;
    // Columns spread evenly around x = 0: with 4 columns and a pitch of 200, column 0 lands at
    // -300 and column 3 at 300.
    const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * pitchX;
    // Row 0 gets the largest y: with 2 rows and a pitch of 166 the rows sit at 83 and -83.
    const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * pitchY;
    node->SetLocalPosition({x, y, 0.0f});
}

}  // namespace

// ---- Unit entry ----

ShopUnitListItem::ShopUnitListItem(engine::Node& node) : m_Node(node) {}

// Level 0 stands for a unit not owned, and a level at the cap has no next one; these two ends
// share the single stat line, while the levels between show current and next side by side. If the
// node is gone the entry keeps its former data.
void ShopUnitListItem::set_UnitData(const UnitData& data) {
    engine::Node* node = m_Node.Get();
    if (!node) return;
    const TextData& texts = TextData::Instance();
    UserMain& user = UserMain::Instance();
    m_Data = data;
    // Points at the table's own row rather than a copy, so the row must stay in place as long as
    // this entry is used.
    m_pTableData = &TableDataManager::Instance().get_UnitTable(data.m_eUnitName);
    const int level = data.m_nLevel;
    // Cleared first because entries are refilled: at the cap m_Next has to stay empty, which is
    // what later turns off the price. Below the cap it is the same unit one level up with the same
    // bonus slots.
    m_Next.reset();
    if (level < DefineClass::MAX_UNIT_LEVELUP_NUM)
        m_Next.emplace(data.m_eUnitName, level + 1, data.bonusAbility());

    engine::Node* face = entryui::Part(*node, "Face/m_Img_Unit");
    entryui::SetImage(face, entryui::UnitFace(data.m_eUnitName));
    // Removes the dark tint a previous fill may have left; the locked branch below puts it back
    // when needed.
    shopui::SetImageColor(face, shopui::kWhite);
    entryui::SetText(*node, "CostBack/m_tCost", std::to_string(m_pTableData->m_nCost));
    entryui::SetText(*node, "m_tName", texts.UnitNameInfoText(data.m_eUnitName));
    // False at level 0 and at the cap, where there is no pair of levels to compare.
    const bool middle = level >= 1 && level < DefineClass::MAX_UNIT_LEVELUP_NUM;
    // A preview reads as level 1, matching the stats shown for it, which come from m_Next (0 + 1).
    entryui::SetText(*node, "m_tLevel", LevelText(level == 0 ? 1 : level));
    entryui::SetShown(entryui::Part(*node, "m_objStats2"), middle);
    entryui::SetShown(entryui::Part(*node, "m_tStats"), !middle);
    std::string caption = texts.MainLobbyText(3);
    if (middle) {
        entryui::SetText(*node, "m_objStats2/m_tCurStats", HpAtk(data));
        entryui::SetText(*node, "m_objStats2/m_tNextStats",
                         TextData::Format(TextData::StatInfoText[10], m_Next->hpMax(), m_Next->atk()));
    } else {
        // At level 0 m_Next holds level 1, so the preview shows what the first purchase gives; at
        // the cap the unit's own stats are shown.
        entryui::SetText(*node, "m_tStats", HpAtk(level == 0 ? *m_Next : data));
        caption = level == 0 ? texts.ShopText(10) : "MAX";
    }

    // Ownership alone is enough, so an owned unit counts as unlocked whatever its unlock record
    // says.
    const bool unlocked = user.haveUnit(data.m_eUnitName) || user.getUnlockUnit(data.m_eUnitName);
    m_bBuyActive = unlocked;
    entryui::SetShown(entryui::Part(*node, "m_objLock"), !unlocked);
    entryui::SetShown(entryui::Part(*node, "m_tUnlock"), !unlocked);
    shopui::SetTextColor(entryui::Part(*node, "m_tName"), unlocked ? shopui::kWhite : shopui::kLockedName);
    // Has to follow the stat lines above: it hides both of them, including the one just shown, and
    // leaves the unlock note in their place.
    if (!unlocked) {
        shopui::SetImageColor(face, shopui::kLockedFace);
        entryui::SetShown(entryui::Part(*node, "m_objStats2"), false);
        entryui::SetShown(entryui::Part(*node, "m_tStats"), false);
        entryui::SetText(*node, "m_tUnlock",
                         shopui::UnlockNote(
                             TableDataManager::Instance().get_UnlockUnitTableData(data.m_eUnitName), false));
    }
    engine::Node* price = entryui::Part(*node, "m_objPrice");
    // The price is looked up with the current level, not the next one. Without a next level the
    // button gets no price and the caption "MAX".
    shopui::SetPriceButton(price, m_Next ? UserMain::UnitPrice(*m_pTableData, level) : std::nullopt, caption,
                           !unlocked);
    shopui::SetTextColor(price ? price->Find("m_tBuy") : nullptr, shopui::kPriceGold);
    if (!m_Next) shopui::SetTextColor(price ? price->Find("m_tPrice") : nullptr, shopui::kPriceGold);
}

void ShopUnitListItem::TouchBtnItem() {
    // The table pointer is null until set_UnitData has run, so an entry that was not filled is
    // refused like a locked one.
    if (!m_bBuyActive || !m_pTableData) {
        Play(eSound::Common_button_cannot);
        return;
    }
    Play(eSound::Common_button);
    GameData& game = GameData::Instance();
    game.UnitUIName = m_Data.m_eUnitName;
    // Uses the same rule as set_UnitList: spawn-line units belong to the unit tab, the others to
    // the heroes' tab. Coming back to the shop therefore lands on the tab this entry sits on.
    game.n_battleSettingNum =
        EnumToInt(m_pTableData->m_bSpawnLine ? eBattleSettingType::UNIT : eBattleSettingType::UNIT_HERO);
    entryui::OpenScreenOver(eUI_InfoType::UNITINFOUI);
}

// ---- Skill entry ----

ShopSkillListItem::ShopSkillListItem(engine::Node& node) : m_Node(node) {}

// Follows the scheme of the unit entry: level 0 is a preview of a skill not owned, and an empty
// m_Next means the cap is reached.
void ShopSkillListItem::set_SkillData(const SkillData& data) {
    engine::Node* node = m_Node.Get();
    if (!node) return;
    const TextData& texts = TextData::Instance();
    UserMain& user = UserMain::Instance();
    m_Data = data;
    const int level = data.m_nSkillLv;
    m_Next.reset();
    if (level < DefineClass::MAX_SKILL_LEVELUP_NUM) m_Next.emplace(data.m_eSkillName, level + 1);

    entryui::SetImage(entryui::Part(*node, "IconBack/m_Img_Skill"), entryui::SkillIcon(data.m_eSkillName));
    entryui::SetText(*node, "m_tName", texts.btnSkillNameText(data.m_eSkillName));
    entryui::SetText(*node, "m_tLevel", LevelText(level == 0 ? 1 : level));
    // The preview describes level 1, held in m_Next, since level 0 itself is no level the player
    // can have.
    entryui::SetText(*node, "m_tInfo", texts.btnSkillInfoText(level == 0 ? *m_Next : data));
    std::string caption = texts.MainLobbyText(3);
    if (level == 0) caption = texts.ShopText(10);
    // Checked last so that the cap wins over the captions chosen before it.
    if (!m_Next) caption = "MAX";

    const bool unlocked = user.haveSkill(data.m_eSkillName) || user.getUnlockSkill(data.m_eSkillName);
    m_bBuyActive = unlocked;
    entryui::SetShown(entryui::Part(*node, "m_objLock"), !unlocked);
    entryui::SetShown(entryui::Part(*node, "m_tUnlock"), !unlocked);
    // The description and the unlock note trade places, so exactly one of them is shown.
    entryui::SetShown(entryui::Part(*node, "m_tInfo"), unlocked);
    shopui::SetTextColor(entryui::Part(*node, "m_tName"),
                         unlocked ? engine::Color{0.23f, 0.16f, 0.1f, 1.0f} : shopui::kLockedName);
    shopui::SetImageColor(entryui::Part(*node, "IconBack/m_Img_Skill"),
                          unlocked ? shopui::kWhite : shopui::kLockedFace);
    if (!unlocked)
        entryui::SetText(*node, "m_tUnlock",
                         shopui::UnlockNote(
                             TableDataManager::Instance().get_UnlockSkillTableData(data.m_eSkillName), true));
    engine::Node* price = entryui::Part(*node, "m_objPrice");
    // As with units, the current level selects the price, and no next level means no price.
    shopui::SetPriceButton(
        price,
        m_Next
            ? UserMain::SkillPrice(TableDataManager::Instance().get_SkillTableData(data.m_eSkillName), level)
            : std::nullopt,
        caption, !unlocked);
    shopui::SetTextColor(price ? price->Find("m_tBuy") : nullptr, shopui::kPriceGold);
    if (!m_Next) shopui::SetTextColor(price ? price->Find("m_tPrice") : nullptr, shopui::kPriceGold);
}

void ShopSkillListItem::TouchBtnItem() {
    if (!m_bBuyActive) {
        Play(eSound::Common_button_cannot);
        return;
    }
    Play(eSound::Common_button);
    GameData& game = GameData::Instance();
    game.SkillUIName = m_Data.m_eSkillName;
    game.n_battleSettingNum = EnumToInt(eBattleSettingType::SKILL);
    entryui::OpenScreenOver(eUI_InfoType::SKILLINFOUI);
}

// ---- Base and recharge entries ----

ShopEtcListItem::ShopEtcListItem(engine::Node& node, eEtcType kind) : m_Node(node), m_eKind(kind) {}

// Shows "current, arrow, next" below the top level and one status line at the top. The two sets of
// nodes are switched in opposite directions, so a refill after an upgrade leaves nothing of the
// other layout visible.
void ShopEtcListItem::set_BaseData(int level) {
    engine::Node* node = m_Node.Get();
    if (!node) return;
    const TextData& texts = TextData::Instance();
    const BaseData now(level);
    shopui::SetEtcHead(*node, eEtcType::BASE, level);
    const bool top = level >= UserMain::MAX_BASE_LEV;
    entryui::SetShown(entryui::Part(*node, "m_tCur"), !top);
    entryui::SetShown(entryui::Part(*node, "Arrow"), !top);
    entryui::SetShown(entryui::Part(*node, "m_tNext"), !top);
    entryui::SetShown(entryui::Part(*node, "m_tStatus"), top);
    // Dropped up front, so the top level, or a next level without a table row, ends with no price
    // on the button.
    m_Price.reset();
    if (top) {
        entryui::SetText(*node, "m_tStatus", TextData::Format("HP : {0}", now.m_nBaseHp));
    } else {
        // The price stands on the row of the level being bought: at level 3 both the HP preview
        // and the price come from level 4.
        const BaseData next(level + 1);
        entryui::SetText(*node, "m_tCur", TextData::Format("HP : {0}", now.m_nBaseHp));
        entryui::SetText(*node, "m_tNext", TextData::Format("HP : {0}", next.m_nBaseHp));
        if (next.m_pBaseTableData)
            m_Price = GoodsPrice{next.m_pBaseTableData->m_ePointType, next.m_pBaseTableData->m_nPriceAmount};
    }
    shopui::SetPriceButton(entryui::Part(*node, "m_objPrice"), m_Price, texts.MainLobbyText(3));
    shopui::SetTextColor(entryui::Part(*node, "m_objPrice/m_tBuy"), shopui::kPriceGold);
}

// Unlike the base, this uses the status line at every level; below the top its text carries both
// numbers, for example 2 and 3 at level 2.
void ShopEtcListItem::set_RechargeData(int level) {
    engine::Node* node = m_Node.Get();
    if (!node) return;
    const TextData& texts = TextData::Instance();
    shopui::SetEtcHead(*node, eEtcType::RECHARGE, level);
    const bool top = level >= UserMain::MAX_RECHARGE_LEV;
    entryui::SetShown(entryui::Part(*node, "m_tCur"), false);
    entryui::SetShown(entryui::Part(*node, "Arrow"), false);
    entryui::SetShown(entryui::Part(*node, "m_tNext"), false);
    entryui::SetShown(entryui::Part(*node, "m_tStatus"), true);
    m_Price.reset();
    if (top) {
        entryui::SetText(*node, "m_tStatus", TextData::Format(texts.UpgradeText(23), level));
    } else {
        entryui::SetText(*node, "m_tStatus", TextData::Format(texts.UpgradeText(14), level, level + 1));
        // As for the base, the cost is read from the row of the level to be reached.
        const RechargeData next(level + 1);
        if (next.m_pRechargeTableData)
            m_Price = GoodsPrice{next.m_pRechargeTableData->m_eUpgradePriceType,
                                 next.m_pRechargeTableData->m_nUpgradePrice};
    }
    shopui::SetPriceButton(entryui::Part(*node, "m_objPrice"), m_Price, texts.MainLobbyText(3));
    shopui::SetTextColor(entryui::Part(*node, "m_objPrice/m_tBuy"), shopui::kPriceGold);
}

// There is no locked state for these entries, so the tap goes through at any level, the top one
// included.
void ShopEtcListItem::TouchBtnItem() {
    Play(eSound::Common_button);
    GameData& game = GameData::Instance();
    game.EtcInfoType = EnumToInt(m_eKind);
    game.n_battleSettingNum = EnumToInt(eBattleSettingType::ETC);
    entryui::OpenScreenOver(eUI_InfoType::ETCINFOUI);
}

// ---- The shop ----

void UnitSkillShopUI::BringIn() {
    UIBase::BringIn();
    // The one-time setup must come before a tab is selected, because it fills the tab buttons that
    // set_BattleSettingType marks.
    if (!m_bInit) FirstBringIn();
    // The number is shared with other screens' settings, so it is forced into 0..3 before it
    // becomes a tab and an array index; a 7 would open tab 3.
    const int tab = std::clamp(GameData::Instance().n_battleSettingNum, 0, kTabs - 1);
    set_BattleSettingType(static_cast<eBattleSettingType>(tab));
}

void UnitSkillShopUI::FirstBringIn() {
    m_bInit = true;
    engine::Node& root = Owner();
    const TextData& texts = TextData::Instance();
    entryui::SetText(root, "Panel/TitleBg/m_tTitle", texts.MainLobbyText(3));
    for (int i = 0; i < kTabs; ++i) {
        engine::Node* tab = entryui::Part(root, "Panel/m_TabList/m_Btns_Tab" + std::to_string(i));
        // A tab without a node keeps its default-constructed button and gets no tap handler.
        if (!tab) continue;
        m_TabBtns[static_cast<std::size_t>(i)] = TabBtnCont(*tab);
        // The heroes' tab has its own caption; the others are the upgrade texts of their position.
        if (i == EnumToInt(eBattleSettingType::UNIT_HERO))
            entryui::SetText(*tab, "m_tText", texts.UpgradeText(64));
        else
            m_TabBtns[static_cast<std::size_t>(i)].setText(i);
        // Captured by value, so each handler keeps its own tab after the loop has moved on.
        const auto type = static_cast<eBattleSettingType>(i);
        entryui::BindTap(*this, *tab, "TouchBtnTab", [this, type] { TouchBtnTab(type); });
    }
    BindButton("TouchBtnPrevPage", [this] { TouchBtnPrevPage(); });
    BindButton("TouchBtnNextPage", [this] { TouchBtnNextPage(); });
    BindButton("TouchBtnClose", [this] { TouchBtnClose(); });
}

// Finds a content box by the tab's number. Callers that create entries check for null and then add
// nothing.
engine::Node* UnitSkillShopUI::Contents(eBattleSettingType type) const {
    return Owner().Find("Panel/ListBox/m_Contents" + std::to_string(EnumToInt(type)));
}

// The order matters: the type is stored first because PageCount and LayoutPage read it, and the
// list is filled before LayoutPage, which counts its entries.
void UnitSkillShopUI::set_BattleSettingType(eBattleSettingType type) {
    m_eBattleSettingType = type;
    for (int i = 0; i < kTabs; ++i) {
        entryui::SetShown(Contents(static_cast<eBattleSettingType>(i)), i == EnumToInt(type));
        m_TabBtns[static_cast<std::size_t>(i)].SetSelected(i == EnumToInt(type));
    }
    switch (type) {
        case eBattleSettingType::UNIT:
        // Both kinds of unit live in m_UnitList, so one call serves either tab; the parent box
        // tells them apart.
        case eBattleSettingType::UNIT_HERO:
            set_UnitList();
            break;
        case eBattleSettingType::SKILL:
            set_SkillList();
            break;
        case eBattleSettingType::ETC:
            set_EtcList();
            break;
    }
    LayoutPage();
}

void UnitSkillShopUI::TouchBtnTab(eBattleSettingType type) {
    Play(eSound::Common_button);
    // Remembered so that the shop reopens on the tab the player chose.
    GameData::Instance().n_battleSettingNum = EnumToInt(type);
    set_BattleSettingType(type);
}

void UnitSkillShopUI::set_UnitList() {
    UserMain& user = UserMain::Instance();
    // On later visits, entries with a record are refilled from it, so a unit bought since then
    // turns from preview into owned. Nodes and tap handlers stay as they are.
    if (!m_UnitList.empty()) {
        for (auto& item : m_UnitList)
            if (const UnitData* owned = user.get_UnitData(item->unitName())) item->set_UnitData(*owned);
        return;
    }
    engine::TemplateLoader& loader = engine::TemplateLoader::Instance();
    const TableDataManager& tables = TableDataManager::Instance();
    // Creates one entry under the box of its tab, fills it and binds its tap. Pushing it at once
    // is what lets FindUnit see it in the second loop below.
    auto add = [&](const UnitData& data) {
        const UnitTableData& row = tables.get_UnitTable(data.m_eUnitName);
        engine::Node* parent =
            Contents(row.m_bSpawnLine ? eBattleSettingType::UNIT : eBattleSettingType::UNIT_HERO);
        if (!parent) return;
        engine::Node& node = loader.Instantiate(kUnitItemPath, *parent);
        node.SetName(std::string(EnumName(data.m_eUnitName)));
        auto item = std::make_unique<ShopUnitListItem>(node);
        item->set_UnitData(data);
        // The item lives on the heap, so this pointer stays valid when the vector grows; the
        // handler relies on the item staying in m_UnitList.
        ShopUnitListItem* raw = item.get();
        entryui::BindTap(*this, node, "TouchBtnItem", [raw] { raw->TouchBtnItem(); });
        m_UnitList.push_back(std::move(item));
    };
    // Owned units come first, and as pages follow the order of the list, they lead each tab.
    for (const auto& [name, owned] : user.DicUnitData()) add(owned);
    for (const auto& [name, row] : tables.DicUnitTable()) {
        // Skips the empty name and names from ALLIANCE_MAX upwards, which are not offered in the
        // shop.
        if (name == eUnitName::NONE || EnumToInt(name) >= EnumToInt(eUnitName::ALLIANCE_MAX)) continue;
        if (FindUnit(name)) continue;
        // Level 0 with empty bonus slots makes the preview of a unit not owned.
        add(UnitData(name, 0, UnitData::Slots{}));
    }
}

void UnitSkillShopUI::set_SkillList() {
    UserMain& user = UserMain::Instance();
    // Same plan as for units: refill what is there, otherwise build owned skills first and level-0
    // previews after them.
    if (!m_SkillList.empty()) {
        for (auto& item : m_SkillList)
            if (const SkillData* owned = user.get_SkillData(item->skillName())) item->set_SkillData(*owned);
        return;
    }
    engine::Node* parent = Contents(eBattleSettingType::SKILL);
    if (!parent) return;
    engine::TemplateLoader& loader = engine::TemplateLoader::Instance();
    auto add = [&](const SkillData& data) {
        engine::Node& node = loader.Instantiate(kSkillItemPath, *parent);
        node.SetName(std::string(EnumName(data.m_eSkillName)));
        auto item = std::make_unique<ShopSkillListItem>(node);
        item->set_SkillData(data);
        ShopSkillListItem* raw = item.get();
        entryui::BindTap(*this, node, "TouchBtnItem", [raw] { raw->TouchBtnItem(); });
        m_SkillList.push_back(std::move(item));
    };
    for (const auto& [name, owned] : user.DicSkillData()) add(owned);
    for (const auto& [name, row] : TableDataManager::Instance().DicSkillTable()) {
        // FindSkill filters out the owned skills added by the loop before.
        if (name == eSkillName::NONE || FindSkill(name)) continue;
        add(SkillData(name, 0));
    }
}

// Creates the two entries once but fills them on every call, so an upgrade made on the other
// screen shows on return.
void UnitSkillShopUI::set_EtcList() {
    UserMain& user = UserMain::Instance();
    if (m_EtcList.empty()) {
        engine::Node* parent = Contents(eBattleSettingType::ETC);
        // Leaving here also skips the fill below, which would index an empty list.
        if (!parent) return;
        for (eEtcType kind : {eEtcType::BASE, eEtcType::RECHARGE}) {
            engine::Node& node = engine::TemplateLoader::Instance().Instantiate(kEtcItemPath, *parent);
            node.SetName(std::string(EnumName(kind)));
            auto item = std::make_unique<ShopEtcListItem>(node, kind);
            ShopEtcListItem* raw = item.get();
            entryui::BindTap(*this, node, "TouchBtnItem", [raw] { raw->TouchBtnItem(); });
            m_EtcList.push_back(std::move(item));
        }
    }
    // The indexes rely on the creation order above: BASE at 0, RECHARGE at 1.
    m_EtcList[0]->set_BaseData(user.getBaseLev());
    m_EtcList[1]->set_RechargeData(user.getRechargeLev());
}

ShopUnitListItem* UnitSkillShopUI::FindUnit(eUnitName name) const {
    for (const auto& item : m_UnitList)
        if (item->unitName() == name) return item.get();
    return nullptr;
}

ShopSkillListItem* UnitSkillShopUI::FindSkill(eSkillName name) const {
    for (const auto& item : m_SkillList)
        if (item->skillName() == name) return item.get();
    return nullptr;
}

namespace {

// Picks the items whose node sits directly under the given box, keeping their order. It splits
// m_UnitList into units and heroes; items whose node is gone are left out.
template <class Item>
std::vector<Item*> InContents(const std::vector<std::unique_ptr<Item>>& items, const engine::Node* contents) {
    std::vector<Item*> out;
    for (const auto& item : items)
        if (item->Node() && item->Node()->Parent() == contents) out.push_back(item.get());
    return out;
}

}  // namespace

// An empty tab still counts as one page, which keeps the range 0..pages - 1 in LayoutPage valid.
int UnitSkillShopUI::PageCount() const {
    const engine::Node* contents = Contents(m_eBattleSettingType);
    switch (m_eBattleSettingType) {
        case eBattleSettingType::UNIT:
        case eBattleSettingType::UNIT_HERO: {
            const auto count = static_cast<int>(InContents(m_UnitList, contents).size());
            // Rounds up: 8 units give (8 + 7) / 8 = 1 page, 9 give 2, and 0 gives 0, which max
            // raises to 1.
            return std::max(1, (count + kUnitsPerPage - 1) / kUnitsPerPage);
        }
        case eBattleSettingType::SKILL:
            return std::max(1, (static_cast<int>(m_SkillList.size()) + kSkillsPerPage - 1) / kSkillsPerPage);
        case eBattleSettingType::ETC:
            return 1;
    }
    return 1;
}

// Shows the entries of the current page, hides the rest and updates the page controls. Each tab
// has its own page number in m_nPage, so switching tabs keeps the place in each.
void UnitSkillShopUI::LayoutPage() {
    const std::size_t tab = static_cast<std::size_t>(EnumToInt(m_eBattleSettingType));
    const int pages = PageCount();
    // Brings a remembered page back into range in case the tab has fewer pages than before.
    m_nPage[tab] = std::clamp(m_nPage[tab], 0, pages - 1);
    const int page = m_nPage[tab];
    // Generic over the list, because units arrive as plain pointers and the other lists hold
    // unique_ptr.
    auto place = [page](auto& entries, int perPage, int columns, float pitchX, float pitchY) {
        // Rows are counted for a full page, not for the entries present, so a last page with 3
        // units fills the top row at its usual height instead of being centred.
        const int rows = (perPage + columns - 1) / columns;
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            engine::Node* node = entries[static_cast<std::size_t>(i)]->Node();
            // With 8 to a page, entry 9 is on page 9 / 8 = 1, in cell 9 % 8 = 1 of its grid.
            const bool shown = i / perPage == page;
            entryui::SetShown(node, shown);
            if (shown) PlaceInGrid(node, i % perPage, columns, rows, pitchX, pitchY);
        }
    };
    const engine::Node* contents = Contents(m_eBattleSettingType);
    if (m_eBattleSettingType == eBattleSettingType::UNIT ||
        m_eBattleSettingType == eBattleSettingType::UNIT_HERO) {
        auto entries = InContents(m_UnitList, contents);
        place(entries, kUnitsPerPage, kUnitColumns, kUnitPitchX, kUnitPitchY);
    } else if (m_eBattleSettingType == eBattleSettingType::SKILL) {
        place(m_SkillList, kSkillsPerPage, kSkillColumns, kSkillPitchX, kSkillPitchY);
    } else {
        // Two entries in two columns make one row, at x = -202 and 202, so the vertical pitch
        // plays no part.
        place(m_EtcList, 2, 2, kEtcPitchX, 0.0f);
    }
    engine::Node& root = Owner();
    entryui::SetShown(entryui::Part(root, "Panel/ListBox/m_btnPrev"), page > 0);
    // Pages count from 0 inside and from 1 in the text, hence the + 1 here and below.
    entryui::SetShown(entryui::Part(root, "Panel/ListBox/m_btnNext"), page + 1 < pages);
    entryui::SetShown(entryui::Part(root, "Panel/ListBox/m_tPage"), pages > 1);
    entryui::SetText(root, "Panel/ListBox/m_tPage",
                     TextData::Format(TextData::StatInfoText[12], page + 1, pages));
}

void UnitSkillShopUI::TouchBtnPrevPage() {
    std::size_t tab = static_cast<std::size_t>(EnumToInt(m_eBattleSettingType));
    // On the first page the tap does nothing, not even a sound.
    if (m_nPage[tab] == 0) return;
    --m_nPage[tab];
    Play(eSound::Stage_pagemove);
    LayoutPage();
}

void UnitSkillShopUI::TouchBtnNextPage() {
    std::size_t tab = static_cast<std::size_t>(EnumToInt(m_eBattleSettingType));
    // Checked before the number changes, so the last page is not passed.
    if (m_nPage[tab] + 1 >= PageCount()) return;
    ++m_nPage[tab];
    Play(eSound::Stage_pagemove);
    LayoutPage();
}

void UnitSkillShopUI::TouchBtnClose() {
    Play(eSound::Common_button);
    // Leaves the same way as the device's back button.
    UIManager::Instance().TouchDeviceBackBtn();
}
