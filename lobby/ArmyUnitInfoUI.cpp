/*
 * Runs the army screen, where owned units and skills are put into a limited row of slots. Each
 * opening goes through BringIn, which does the one-time setup if needed and then hands the tab
 * number kept in GameData to set_BattleSettingType; that shows the tab, fills its list, reloads
 * its slots from UserMain and lays out the page. A tap on a list entry or a slot changes the local
 * slot array, and the matching refresh method closes the gaps, redraws the slot icons and writes
 * the array back to UserMain. List entries report taps through a callback to the screen, which
 * alone decides whether the slots change.
 */
#include "lobby/ArmyUnitInfoUI.h"

#include <algorithm>
#include <utility>

#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "data/UnitTableData.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TemplateLoader.h"
#include "progress/UserMain.h"
#include "shell/ui/ToastMsgManager2.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

// Distances between the centres of neighbouring list cells, used by LayoutList. They must fit the
// size of the entry templates, or neighbours overlap.
constexpr float kUnitPitchX = 112.0f;
constexpr float kUnitPitchY = 114.0f;
constexpr float kSkillPitchX = 396.0f;
constexpr float kSkillPitchY = 114.0f;
constexpr float kToastSeconds = 2.0f;

// Moves the filled slots to the front in their old order, so {A, NONE, B} becomes {A, B, NONE}.
// The tail keeps the value-initialised zero, so this relies on NONE being the enum's zero value.
// At most one write happens per input slot, so next cannot run past the end.
template <class Name, std::size_t N>
std::array<Name, N> Compacted(const std::array<Name, N>& slots) {
    std::array<Name, N> out{};
    std::size_t next = 0;
    for (Name name : slots)
        if (name != Name::NONE) out[next++] = name;
    return out;
}

// Brings a stored list of any length to exactly N slots: a shorter list leaves the remaining slots
// at the enum's zero value, which must be NONE, and entries beyond N are dropped. An empty list
// gives empty slots.
template <class Name, std::size_t N>
std::array<Name, N> FromStored(const std::vector<Name>& stored) {
    std::array<Name, N> out{};
    for (std::size_t i = 0; i < N && i < stored.size(); ++i) out[i] = stored[i];
    return out;
}

// Asking for NONE answers whether there is an empty slot, so callers pass the name of a real
// entry.
template <class Name, std::size_t N>
bool Holds(const std::array<Name, N>& slots, Name name) {
    return std::find(slots.begin(), slots.end(), name) != slots.end();
}

// What a tap on a list entry did to the slots.
enum class Toggle { Removed, Added, Unchanged, Full };

// A selected entry leaves its slot; another one takes the first empty slot, unless a slot already holds
// it or every slot is taken.
template <class Name, std::size_t N>
Toggle ToggleSlot(std::array<Name, N>& slots, Name name, bool selected) {
    // The flag comes from the tapped icon, not from the slots. If the two disagree, the search
    // finds nothing and the slots stay as they are.
    if (selected) {
        auto slot = std::find(slots.begin(), slots.end(), name);
        if (slot == slots.end()) return Toggle::Unchanged;
        *slot = Name::NONE;
        return Toggle::Removed;
    }
    // Keeps a name from filling two slots. It is tested before the search for an empty slot so
    // that a name already held gives Unchanged, not Full, when the row has no room.
    if (Holds(slots, name)) return Toggle::Unchanged;
    auto empty = std::find(slots.begin(), slots.end(), Name::NONE);
    if (empty == slots.end()) return Toggle::Full;
    *empty = name;
    return Toggle::Added;
}

// Empties the first slot holding what a slot icon shows; false when it shows nothing held.
template <class Name, std::size_t N>
bool TakeOut(std::array<Name, N>& slots, Name shown) {
    // The search alone is not enough: with NONE it would match an empty slot and report a removal
    // that did not happen, so NONE is ruled out separately.
    auto slot = std::find(slots.begin(), slots.end(), shown);
    if (shown == Name::NONE || slot == slots.end()) return false;
    *slot = Name::NONE;
    return true;
}

}  // namespace

// ---- Tab button ----

TabBtnCont::TabBtnCont(engine::Node& button)
    : m_Node(button),
      m_Unselect(entryui::Part(button, "m_Unselect")),
      m_Notice(entryui::Part(button, "m_Notice")) {}

// Indexes 0 to 3 pick an upgrade text and 4 picks the lobby's army title; any other index leaves
// the label as it was. The first tab uses 4 and the second uses 2.
void TabBtnCont::setText(int index) {
    const TextData& texts = TextData::Instance();
    if (index >= 0 && index <= 3)
        entryui::SetText(m_Node.Get() ? entryui::Part(*m_Node.Get(), "m_tText") : nullptr,
                         texts.UpgradeText(index));
    else if (index == 4)
        entryui::SetText(m_Node.Get() ? entryui::Part(*m_Node.Get(), "m_tText") : nullptr,
                         texts.MainLobbyText(2));
}

// The part is a cover for the closed state, so it is shown exactly when the tab is not selected.
void TabBtnCont::SetSelected(bool selected) {
    entryui::SetShown(m_Unselect.Get(), !selected);
}

// ---- Unit list entry ----

UnitListIcon::UnitListIcon(engine::Node& node) : m_Node(node) {}

// Looked up by name on every call instead of keeping a pointer, so the caller sees UserMain's
// current record. Callers must allow for null.
const UnitData* UnitListIcon::unitData() const {
    return UserMain::Instance().get_UnitData(m_eUnitName);
}

// Fills the entry from the unit's own record (level, bonus abilities) and its table row (cost).
// With the node gone it returns before touching the stored name, so the entry keeps its earlier
// identity.
void UnitListIcon::set_UnitData(const UnitData& data) {
    engine::Node* node = m_Node.Get();
    if (!node) return;
    m_eUnitName = data.m_eUnitName;
    m_pTableData = &TableDataManager::Instance().get_UnitTable(data.m_eUnitName);
    entryui::SetText(*node, "CostBack/m_Txt_Cost", std::to_string(m_pTableData->m_nCost));
    entryui::SetImage(entryui::Part(*node, "m_Img_Unit"), entryui::UnitFace(data.m_eUnitName));
    entryui::SetText(*node, "LevBack/m_tUnitLev", TextData::Format("LV {0}", data.m_nLevel));
    for (std::size_t k = 0; k < data.m_eBonusAbility.size(); ++k) {
        const eBonusAbility ability = data.m_eBonusAbility[k];
        // Places without an ability are skipped. The position k is part of both part names: the
        // ability at 1 goes to m_objBonusAbility1 and, inside it, m_iBonusAbilityIcon1.
        if (ability == eBonusAbility::NONE) continue;
        const std::string marker = "m_objBonusAbility" + std::to_string(k);
        entryui::SetShown(entryui::Part(*node, marker), true);
        entryui::SetImage(entryui::Part(*node, marker + "/m_iBonusAbilityIcon" + std::to_string(k)),
                          entryui::SheetSprite(TextData::BonusAilitySpriteName(ability)));
    }
}

// Used once, when the entry is built; later refreshes go through the overload without a callback,
// so the buttons are not bound again. The bound handlers capture this, so the object must keep its
// address for as long as its node can be pressed.
void UnitListIcon::set_UnitData(const UnitData& data, Callback callback) {
    m_UnitDel = std::move(callback);
    set_UnitData(data);
    if (engine::Node* node = m_Node.Get()) {
        entryui::BindPress(*node, "TouchBtnObj", [this] { TouchBtnObj(); });
        entryui::BindPress(*node, "TouchBtnInfo", [this] { TouchBtnInfo(); });
    }
}

void UnitListIcon::refreshUnitData() {
    if (const UnitData* data = unitData()) set_UnitData(*data);
}

// The flag is kept as well as the check mark because the screen's click handler reads it to tell
// whether a tap means removing or adding.
void UnitListIcon::set_CheckSelect(bool selected) {
    m_bIsSelect = selected;
    if (engine::Node* node = m_Node.Get()) entryui::SetShown(entryui::Part(*node, "m_checkUIObj"), selected);
}

// Only passes the tap on. The sound and the check mark are left to the screen, since a full row
// may refuse the entry.
void UnitListIcon::TouchBtnObj() {
    if (m_UnitDel) m_UnitDel(*this);
}

// The unit's name travels to the information screen through GameData, so it is written before that
// screen is opened.
void UnitListIcon::TouchBtnInfo() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    GameData::Instance().UnitUIName = m_eUnitName;
    // Back from the information screen, the army screen opens on the unit tab again.
    GameData::Instance().n_battleSettingNum = EnumToInt(eBattleSettingType::UNIT);
    entryui::OpenScreenOver(eUI_InfoType::UNITINFOUI);
}

// ---- Skill list entry ----

SkillListIcon::SkillListIcon(engine::Node& node) : m_Node(node) {}

// Also used to refresh an existing entry, which may then stand for a different skill: the name is
// replaced along with the texts. As with units, nothing changes when the node is gone.
void SkillListIcon::set_SkillData(const SkillData& data) {
    engine::Node* node = m_Node.Get();
    if (!node) return;
    const TextData& texts = TextData::Instance();
    m_eSkillName = data.m_eSkillName;
    m_pTableData = &TableDataManager::Instance().get_SkillTableData(data.m_eSkillName);
    entryui::SetImage(entryui::Part(*node, "IconBack/m_Img_Skill"), entryui::SkillIcon(data.m_eSkillName));
    entryui::SetText(*node, "IconBack/m_Txts_SkillInfo0",
                     TextData::Format(TextData::StatInfoText[8], std::to_string(data.m_nSkillLv)));
    entryui::SetText(*node, "m_Txts_SkillInfo1", texts.btnSkillNameText(data.m_eSkillName));
    entryui::SetText(*node, "m_Txts_SkillInfo2", texts.btnSkillInfoText(data));
}

// Stores the callback and binds the buttons once per entry. The handlers capture this, so the
// entry must not be moved afterwards.
void SkillListIcon::set_SkillData(const SkillData& data, Callback callback) {
    m_SkillDel = std::move(callback);
    set_SkillData(data);
    if (engine::Node* node = m_Node.Get()) {
        entryui::BindPress(*node, "TouchBtnObj", [this] { TouchBtnObj(); });
        entryui::BindPress(*node, "TouchBtnUpgrade", [this] { TouchBtnUpgrade(); });
    }
}

void SkillListIcon::set_CheckSelect(bool selected) {
    m_bIsSelect = selected;
    if (engine::Node* node = m_Node.Get()) entryui::SetShown(entryui::Part(*node, "m_checkUIObj"), selected);
}

void SkillListIcon::TouchBtnObj() {
    if (m_SkillDel) m_SkillDel(*this);
}

void SkillListIcon::TouchBtnUpgrade() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    GameData::Instance().SkillUIName = m_eSkillName;
    entryui::OpenScreenOver(eUI_InfoType::SKILLINFOUI);
}

// ---- The screen ----

void ArmyUnitInfoUI::BringIn() {
    UIBase::BringIn();
    // Node lookups and button bindings belong to the node tree, which stays between openings, so
    // they are made once; the lists and slots are read again on each opening by the call below.
    if (!m_bInit) FirstBringIn();
    // The number is cast unchecked. A value that is neither UNIT nor SKILL shows the unit side in
    // LayoutTabs, but no list is built or laid out for it.
    set_BattleSettingType(static_cast<eBattleSettingType>(GameData::Instance().n_battleSettingNum));
}

void ArmyUnitInfoUI::FirstBringIn() {
    m_bInit = true;
    engine::Node& root = Owner();
    const TextData& texts = TextData::Instance();
    BindButton("TouchBtnOk", [this] { TouchBtnOk(); });
    BindButton("TouchBtnClose", [this] { TouchBtnClose(); });
    BindButton("TouchBtnPrevPage", [this] { TouchBtnPage(-1); });
    BindButton("TouchBtnNextPage", [this] { TouchBtnPage(1); });
    m_TabList = engine::NodeHandle(entryui::Part(root, "Panel/m_TabList"));
    // Part names end in the tab's index, and the same index links a tab button, its list and its
    // slot row: 0 for units, 1 for skills.
    for (int i = 0; i < 2; ++i) {
        const auto index = static_cast<std::size_t>(i);
        m_Contents[index] =
            engine::NodeHandle(entryui::Part(root, "Panel/ListBox/m_Contents" + std::to_string(i)));
        m_BattleSettingObjs[index] =
            engine::NodeHandle(entryui::Part(root, "Panel/m_BattleSettingObjs" + std::to_string(i)));
        if (engine::Node* tab = entryui::Part(root, "Panel/m_TabList/m_Btns_Tab" + std::to_string(i))) {
            m_Btns_Tab[index] = TabBtnCont(*tab);
            const eBattleSettingType type = i == 0 ? eBattleSettingType::UNIT : eBattleSettingType::SKILL;
            entryui::BindTap(*this, *tab, "TouchBtnTab", [this, type] { TouchBtnTab(type); });
        }
    }
    // Each handler captures its own copy of i, so a tap reports the slot it was bound to. A slot
    // part that is not found is skipped and its icon object stays in its default state.
    for (int i = 0; i < kPartySlots; ++i)
        if (engine::Node* slot =
                entryui::Part(root, "Panel/m_BattleSettingObjs0/PartySlot" + std::to_string(i))) {
            m_partyUniticonList[static_cast<std::size_t>(i)] = entryui::UnitIconObj(*slot);
            entryui::BindTap(*this, *slot, "TouchReleaseEmptyUnitSlot",
                             [this, i] { TouchReleaseEmptyUnitSlot(i); });
        }
    for (int i = 0; i < kSkillSlots; ++i)
        if (engine::Node* slot =
                entryui::Part(root, "Panel/m_BattleSettingObjs1/SkillSlot" + std::to_string(i))) {
            m_selectedSkillIconList[static_cast<std::size_t>(i)] = entryui::SkillIconObj(*slot);
            entryui::BindTap(*this, *slot, "TouchReleaseEmptySkillSlot",
                             [this, i] { TouchReleaseEmptySkillSlot(i); });
        }
    entryui::SetText(root, "Panel/TitleBg/m_tArmy", texts.MainLobbyText(2));
    m_Btns_Tab[0].setText(4);
    m_Btns_Tab[1].setText(2);
    entryui::SetText(root, "Panel/m_BattleSettingObjs0/Caption", texts.UnitInfoText(96));
    entryui::SetText(root, "Panel/m_BattleSettingObjs1/Caption", texts.UnitInfoText(97));
    entryui::SetText(root, "Panel/m_BattleSettingObjs0/m_tHint", texts.UnitInfoText(98));
    entryui::SetText(root, "Panel/m_BattleSettingObjs1/m_tHint", texts.UnitInfoText(99));
    const UserMain& user = UserMain::Instance();
    // Gives the arrays their stored contents from the start; opening a tab reads them once more
    // through set_PartyInfo or set_SkillInfo.
    m_PartyList = FromStored<eUnitName, kPartySlots>(user.partyUnitInfoList());
    m_SelectedSkillList = FromStored<eSkillName, kSkillSlots>(user.selectedSillInfoList());
}

void ArmyUnitInfoUI::TouchBtnTab(eBattleSettingType type) {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    set_BattleSettingType(type);
}

// The order matters: the type is stored first because LayoutTabs, PageCount and LayoutList read
// it; the list is built before the slots are loaded because loading also sets the check marks on
// the entries; the layout comes last so that new entries are placed too.
void ArmyUnitInfoUI::set_BattleSettingType(eBattleSettingType type) {
    // Page numbers belong to one list, so changing tabs starts at the first page, while opening
    // the same tab again keeps the page. LayoutList brings it back into range if needed.
    if (type != m_eBattleSettingType) m_nPage = 0;
    m_eBattleSettingType = type;
    LayoutTabs();
    if (type == eBattleSettingType::SKILL) {
        BuildSkillList();
        set_SkillInfo();
    } else if (type == eBattleSettingType::UNIT) {
        BuildUnitList();
        set_PartyInfo();
    } else {
        return;
    }
    LayoutList();
}

// Closes both sides before opening the chosen one, so the result does not depend on which tab was
// open before.
void ArmyUnitInfoUI::LayoutTabs() {
    for (std::size_t i = 0; i < 2; ++i) {
        entryui::SetShown(m_Contents[i].Get(), false);
        entryui::SetShown(m_BattleSettingObjs[i].Get(), false);
        m_Btns_Tab[i].SetSelected(false);
    }
    const std::size_t chosen = m_eBattleSettingType == eBattleSettingType::SKILL ? 1 : 0;
    entryui::SetShown(m_Contents[chosen].Get(), true);
    entryui::SetShown(m_BattleSettingObjs[chosen].Get(), true);
    // The front layer of the tab row is its last sibling: the open tab is drawn over the other.
    if (engine::Node* tab = m_Btns_Tab[chosen].Node()) tab->SetAsLastSibling();
    m_Btns_Tab[chosen].SetSelected(true);
}

// Adds entries only for units gained since the last call. The existing ones are refreshed in
// place, which keeps their nodes and button bindings.
void ArmyUnitInfoUI::BuildUnitList() {
    engine::Node* panel = m_Contents[0].Get();
    if (!panel) return;
    const auto& owned = UserMain::Instance().DicUnitData();
    const std::size_t known = m_UnitDataList.size();
    if (known > 0)
        for (auto& icon : m_UnitIconList)
            if (UserMain::Instance().haveUnit(icon->unitName())) icon->refreshUnitData();
    std::size_t index = 0;
    for (const auto& [name, data] : owned) {
        // Skips the units that already have an entry: with 3 known and 5 owned, indexes 0 to 2 are
        // passed over and 3 and 4 get new nodes. This relies on new units coming after the known
        // ones in the order of DicUnitData.
        if (index++ < known) continue;
        engine::Node& node = engine::TemplateLoader::Instance().Instantiate(
            TextData::Format(kIconPath, "UnitListIcon"), *panel);
        node.SetName(std::string(EnumName(name)));
        node.SetLocalScale(engine::Vec3::One());
        m_UnitDataList.push_back(name);
        // Held by pointer because the button handlers capture the entry's address; stored by
        // value, entries would move when the vector grows.
        auto icon = std::make_unique<UnitListIcon>(node);
        icon->set_UnitData(data, [this](UnitListIcon& tapped) { InvenUnitIcon_ClickDel(tapped); });
        m_UnitIconList.push_back(std::move(icon));
    }
}

// Drops the local array in favour of the stored one. Changes made by taps are written back at
// once, so none are lost here. The checks come last, as they compare the entries with the final
// array.
void ArmyUnitInfoUI::set_PartyInfo() {
    m_PartyList = FromStored<eUnitName, kPartySlots>(UserMain::Instance().partyUnitInfoList());
    refreshPartyInfo();
    RefreshUnitChecks();
}

// Brings the slot icons and UserMain in line with m_PartyList after any change. If B is taken from
// {A, B, C}, the array becomes {A, C, NONE}: slot 0 is left alone, slot 1 is redrawn with C and
// slot 2 is released.
void ArmyUnitInfoUI::refreshPartyInfo() {
    m_PartyList = Compacted(m_PartyList);
    const UserMain& user = UserMain::Instance();
    for (std::size_t i = 0; i < kPartySlots; ++i) {
        entryui::UnitIconObj& icon = m_partyUniticonList[i];
        // Null for an empty slot and also for a unit that UserMain has no record of; either way
        // the slot's icon is hidden and released.
        const UnitData* data =
            m_PartyList[i] == eUnitName::NONE ? nullptr : user.get_UnitData(m_PartyList[i]);
        icon.SetVisible(data != nullptr);
        if (!data) {
            icon.Release();
        } else if (icon.unitName() != m_PartyList[i]) {
            icon.Release();
            icon.set_UnitData(*data);
        }
    }
    // The stored list has kPartySlots entries whatever the number of units, with the empty places
    // at the end.
    UserMain::Instance().set_PartyInfo(std::vector<eUnitName>(m_PartyList.begin(), m_PartyList.end()));
}

// Unlike the unit list, this reuses entries by position: the first entry takes the first skill,
// and so on, and nodes are made only for skills beyond the existing entries.
void ArmyUnitInfoUI::BuildSkillList() {
    engine::Node* panel = m_Contents[1].Get();
    if (!panel) return;
    m_SkillDataList.clear();
    std::size_t index = 0;
    for (const auto& [name, data] : UserMain::Instance().DicSkillData()) {
        m_SkillDataList.push_back(name);
        if (index < m_SkillIconList.size()) {
            // Re-read: a skill upgraded in the skill screen shows its new level and values.
            m_SkillIconList[index]->set_SkillData(data);
        } else {
            engine::Node& node = engine::TemplateLoader::Instance().Instantiate(
                TextData::Format(kIconPath, "SkillListIcon"), *panel);
            node.SetName(std::string(EnumName(name)));
            node.SetLocalScale(engine::Vec3::One());
            auto icon = std::make_unique<SkillListIcon>(node);
            icon->set_SkillData(data, [this](SkillListIcon& tapped) { InvenSkillIcon_ClickDel(tapped); });
            m_SkillIconList.push_back(std::move(icon));
        }
        ++index;
    }
}

// The skill counterpart of set_PartyInfo, with the same order: stored slots, then icons, then
// check marks.
void ArmyUnitInfoUI::set_SkillInfo() {
    m_SelectedSkillList = FromStored<eSkillName, kSkillSlots>(UserMain::Instance().selectedSillInfoList());
    refreshSkillInfo();
    RefreshSkillChecks();
}

// Works as refreshPartyInfo does: closes gaps, rebuilds only the icons whose skill changed, and
// stores the full-length list, empty places included.
void ArmyUnitInfoUI::refreshSkillInfo() {
    m_SelectedSkillList = Compacted(m_SelectedSkillList);
    const UserMain& user = UserMain::Instance();
    for (std::size_t i = 0; i < kSkillSlots; ++i) {
        entryui::SkillIconObj& icon = m_selectedSkillIconList[i];
        const SkillData* data =
            m_SelectedSkillList[i] == eSkillName::NONE ? nullptr : user.get_SkillData(m_SelectedSkillList[i]);
        icon.SetVisible(data != nullptr);
        if (!data) {
            icon.Release();
        } else if (icon.skillName() != m_SelectedSkillList[i]) {
            icon.Release();
            icon.set_SkillData(*data);
        }
    }
    UserMain::Instance().set_SkillInfo(
        std::vector<eSkillName>(m_SelectedSkillList.begin(), m_SelectedSkillList.end()));
}

// Works out every mark from the slots. This is needed after a slot tap, where the matching list
// entry is not at hand; a tap on an entry updates just its own mark.
void ArmyUnitInfoUI::RefreshUnitChecks() {
    for (auto& icon : m_UnitIconList) icon->set_CheckSelect(Holds(m_PartyList, icon->unitName()));
}

void ArmyUnitInfoUI::RefreshSkillChecks() {
    for (auto& icon : m_SkillIconList) icon->set_CheckSelect(Holds(m_SelectedSkillList, icon->skillName()));
}

// Full and Unchanged both leave at the second test, but only Full tells the player why. The slots
// are refreshed, and so stored, only after a real change.
void ArmyUnitInfoUI::InvenUnitIcon_ClickDel(UnitListIcon& icon) {
    const Toggle done = ToggleSlot(m_PartyList, icon.unitName(), icon.m_bIsSelect);
    if (done == Toggle::Full) Refuse(TextData::Instance().UnitInfoText(100));
    if (done != Toggle::Added && done != Toggle::Removed) return;
    icon.set_CheckSelect(done == Toggle::Added);
    UIHooks::Instance().PlaySound(eSound::Common_select);
    refreshPartyInfo();
}

// Same path as for units, over the skill slots and with its own message for a full row.
void ArmyUnitInfoUI::InvenSkillIcon_ClickDel(SkillListIcon& icon) {
    const Toggle done = ToggleSlot(m_SelectedSkillList, icon.skillName(), icon.m_bIsSelect);
    if (done == Toggle::Full) Refuse(TextData::Instance().UnitInfoText(101));
    if (done != Toggle::Added && done != Toggle::Removed) return;
    icon.set_CheckSelect(done == Toggle::Added);
    UIHooks::Instance().PlaySound(eSound::Common_select);
    refreshSkillInfo();
}

void ArmyUnitInfoUI::TouchReleaseEmptyUnitSlot(int index) {
    engine::Log::Debug("TouchReleaseEmptyUnitSlot " + std::to_string(index));
    // An index outside the row falls back to the first slot, so setSwitchingUI can index its array
    // without a check of its own.
    if (index < 0 || index >= kPartySlots) index = 0;
    setSwitchingUI(index);
}

void ArmyUnitInfoUI::TouchReleaseEmptySkillSlot(int index) {
    engine::Log::Debug("TouchReleaseEmptySkillSlot " + std::to_string(index));
    if (index < 0 || index >= kSkillSlots) index = 0;
    setSwitchingSkillUI(index);
}

// What leaves the party is the unit the icon shows, found by name, so the array position need not
// equal the slot index. Removing it shifts later units forward and clears its mark in the list.
void ArmyUnitInfoUI::setSwitchingUI(int index) {
    if (TakeOut(m_PartyList, m_partyUniticonList[static_cast<std::size_t>(index)].unitName())) {
        UIHooks::Instance().PlaySound(eSound::Common_select);
        refreshPartyInfo();
        RefreshUnitChecks();
    }
    // After a removal refreshPartyInfo has already stored this list; here it is stored for a tap
    // on an empty slot as well.
    UserMain::Instance().set_PartyInfo(std::vector<eUnitName>(m_PartyList.begin(), m_PartyList.end()));
}

// Takes out the skill shown in the slot by name, then updates icons and marks in the same order as
// for units.
void ArmyUnitInfoUI::setSwitchingSkillUI(int index) {
    if (TakeOut(m_SelectedSkillList, m_selectedSkillIconList[static_cast<std::size_t>(index)].skillName())) {
        UIHooks::Instance().PlaySound(eSound::Common_select);
        refreshSkillInfo();
        RefreshSkillChecks();
    }
    UserMain::Instance().set_SkillInfo(
        std::vector<eSkillName>(m_SelectedSkillList.begin(), m_SelectedSkillList.end()));
}

void ArmyUnitInfoUI::Refuse(std::string why) const {
    UIHooks::Instance().PlaySound(eSound::Common_button_cannot);
    ToastMsgManager2::Instance().ShowToastMsg(true, std::move(why), kToastSeconds);
}

// Rounds up: with 10 entries to a page, 21 entries give (21 + 9) / 10 = 3 pages and 20 give 2. An
// empty list still counts as one page, which keeps the upper bound PageCount() - 1 from going
// below 0 in the callers' std::clamp.
int ArmyUnitInfoUI::PageCount() const {
    const bool skills = m_eBattleSettingType == eBattleSettingType::SKILL;
    const std::size_t count = skills ? m_SkillIconList.size() : m_UnitIconList.size();
    const std::size_t perPage = skills ? kSkillColumns * kSkillRows : kUnitColumns * kUnitRows;
    return std::max<int>(1, static_cast<int>((count + perPage - 1) / perPage));
}

void ArmyUnitInfoUI::TouchBtnPage(int step) {
    // Pages do not wrap round. On the last of 3 pages a step forward gives clamp(3, 0, 2) = 2, the
    // current page, so the tap is answered with the refusal sound and nothing moves.
    const int page = std::clamp(m_nPage + step, 0, PageCount() - 1);
    if (page == m_nPage) {
        UIHooks::Instance().PlaySound(eSound::Common_button_cannot);
        return;
    }
    m_nPage = page;
    UIHooks::Instance().PlaySound(eSound::Stage_pagemove);
    LayoutList();
}

// Shows the entries of the current page in a grid centred on their anchors and hides the others.
// Nothing is created or destroyed, so turning a page only toggles and moves nodes.
void ArmyUnitInfoUI::LayoutList() {
    const bool skills = m_eBattleSettingType == eBattleSettingType::SKILL;
    const int columns = skills ? kSkillColumns : kUnitColumns;
    const int rows = skills ? kSkillRows : kUnitRows;
    const float pitchX = skills ? kSkillPitchX : kUnitPitchX;
    const float pitchY = skills ? kSkillPitchY : kUnitPitchY;
    const int perPage = columns * rows;
    // The page may have been kept from an earlier opening, so it is checked against the current
    // number of entries before use.
    m_nPage = std::clamp(m_nPage, 0, PageCount() - 1);
    std::vector<engine::Node*> nodes;
    if (skills)
        for (auto& icon : m_SkillIconList) nodes.push_back(icon->m_Trans());
    else
        for (auto& icon : m_UnitIconList) nodes.push_back(icon->m_Trans());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        engine::Node* node = nodes[i];
        // A missing node still uses up its index, so the entries after it keep their cells.
        if (!node) continue;
        const int at = static_cast<int>(i);
        const bool onPage = at / perPage == m_nPage;
        entryui::SetShown(node, onPage);
        if (!onPage) continue;
        // For example, with 4 unit columns and 2 rows, entry 9 is on page 1 in cell 1: x = (1 -
        // 1.5) * 112 = -56 and y = (0.5 - 0) * 114 = 57. The row is subtracted in y, so later rows
        // get smaller values.
        const int cell = at % perPage;
        const float x =
            (static_cast<float>(cell % columns) - static_cast<float>(columns - 1) * 0.5f) * pitchX;
        const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(cell / columns)) * pitchY;
        if (auto* rect = node->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({x, y});
    }
    const int pages = PageCount();
    engine::Node& root = Owner();
    // With a single page the arrows are hidden and the label is emptied. m_nPage counts from 0,
    // hence the + 1 in the label.
    entryui::SetShown(entryui::Part(root, "Panel/ListBox/m_btnPrev"), pages > 1);
    entryui::SetShown(entryui::Part(root, "Panel/ListBox/m_btnNext"), pages > 1);
    entryui::SetText(
        root, "Panel/ListBox/m_tPage",
        pages > 1 ? TextData::Format(TextData::StatInfoText[12], m_nPage + 1, pages) : std::string());
}

// There is nothing to save here, as slot changes are stored when they are made. Apart from the
// button sound this does the same as TouchBtnClose.
void ArmyUnitInfoUI::TouchBtnOk() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    UIManager& screens = UIManager::Instance();
    screens.release_UI();
    screens.BringIn_UI();
}

// Leaves without undoing anything: changes made on the screen stay in force, just as after
// TouchBtnOk.
void ArmyUnitInfoUI::TouchBtnClose() {
    UIManager& screens = UIManager::Instance();
    screens.release_UI();
    screens.BringIn_UI();
}
