/*
 * Fills the skill screen from the player's record and buys the next level. The screen is rebuilt
 * in full by setSkillInfo, both when it comes in and after a successful purchase, so panels, price
 * and button cannot drift apart. The buy handler works on what the last rebuild left behind:
 * m_bBuyActive and the skill name in m_pSkillData. The one-time setup has to come before the first
 * rebuild, because the panels are written through the node handles it stores.
 */
#include "lobby/SkillInfoUI.h"

#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "lobby/EffectManager.h"
#include "lobby/ShopCommon.h"
#include "lobby/StageInfoIcons.h"
#include "progress/UserMain.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

// The top level's MAX sits here on the buy button.
constexpr float kMaxX = 20.0f;

}  // namespace

SkillInfoItem::SkillInfoItem(engine::Node& node) : m_Node(node) {}

// Without a node it returns before touching m_nLevel, so a panel missing from the layout keeps
// reporting its earlier level.
void SkillInfoItem::set_SkillData(const SkillData& data, engine::Vec3 position) {
    engine::Node* node = m_Node.Get();
    if (!node) return;
    const TextData& texts = TextData::Instance();
    m_nLevel = data.m_nSkillLv;
    entryui::SetImage(entryui::Part(*node, "IconBack/m_iIcon"), entryui::SkillIcon(data.m_eSkillName));
    entryui::SetText(*node, "m_tName", texts.btnSkillNameText(data.m_eSkillName));
    entryui::SetText(*node, "m_tLevel", TextData::Format(TextData::StatInfoText[8], data.m_nSkillLv));
    entryui::SetText(*node, "m_tInfo", texts.btnSkillInfoText(data));
    node->SetLocalPosition(position);
}

void SkillInfoUI::BringIn() {
    UIBase::BringIn();
    if (!m_bInit) FirstBringIn();
    setSkillInfo();
}

void SkillInfoUI::FirstBringIn() {
    m_bInit = true;
    engine::Node& root = Owner();
    const TextData& texts = TextData::Instance();
    entryui::SetText(
        root, "Panel/TitleBg/m_tTitle",
        TextData::Format(TextData::StatInfoText[12], texts.ShopText(10), texts.MainLobbyText(3)));
    for (int i = 0; i < 2; ++i)
        if (engine::Node* item = entryui::Part(root, "Panel/Items/m_Item" + std::to_string(i)))
            m_Items[static_cast<std::size_t>(i)] = SkillInfoItem(*item);
    BindButton("TouchBtnBuy", [this] { TouchBtnBuy(); });
    BindButton("TouchBtnClose", [this] { TouchBtnClose(); });
}

void SkillInfoUI::setSkillInfo() {
    engine::Node& root = Owner();
    const TextData& texts = TextData::Instance();
    UserMain& user = UserMain::Instance();
    const eSkillName name = GameData::Instance().SkillUIName;
    const SkillData* owned = user.get_SkillData(name);
    // This is a copy, so a purchase shows up here only after the next setSkillInfo. A skill with
    // no record counts as level 0.
    m_pSkillData = owned ? *owned : SkillData(name, 0);
    const int level = m_pSkillData.m_nSkillLv;
    m_pNextSkillData.reset();
    if (level < DefineClass::MAX_SKILL_LEVELUP_NUM) m_pNextSkillData.emplace(name, level + 1);

    const bool both = level >= 1 && m_pNextSkillData.has_value();
    if (both) {
        m_Items[0].set_SkillData(m_pSkillData, kLeft);
        m_Items[1].set_SkillData(*m_pNextSkillData, kRight);
    } else {
        // Level 0 shows level 1 in the centre, level 3 shows 3 on the left and 4 on the right, and
        // the top level shows itself in the centre. Reading the next level here relies on the
        // level cap being above 0.
        m_Items[0].set_SkillData(level == 0 ? *m_pNextSkillData : m_pSkillData, kCentre);
    }
    entryui::SetShown(m_Items[1].Node(), both);
    entryui::SetShown(entryui::Part(root, "Panel/Items/m_objArrow"), both);

    m_Price = m_pNextSkillData
                  ? UserMain::SkillPrice(TableDataManager::Instance().get_SkillTableData(name), level)
                  : std::nullopt;
    // A locked skill with a price still counts as active: the tap goes on to buySkillLevel, which
    // decides, and TouchBtnBuy handles the refusal.
    m_bBuyActive = m_Price.has_value();
    const bool unlocked = owned != nullptr || user.getUnlockSkill(name);
    engine::Node* buy = entryui::Part(root, "Panel/m_btnBuy");
    shopui::SetPriceButton(buy, m_Price, owned ? texts.UnitInfoText(3) : texts.ShopText(10), !unlocked,
                           kMaxX);
    shopui::SetTextColor(buy ? buy->Find("m_tBuy") : nullptr, shopui::kPriceGold);
}

void SkillInfoUI::TouchBtnBuy() {
    if (!m_bBuyActive) {
        UIHooks::Instance().PlaySound(eSound::Common_button_cannot);
        return;
    }
    if (!UserMain::Instance().buySkillLevel(m_pSkillData.m_eSkillName)) {
        // A shortfall has told the player already; a locked skill only refuses.
        if (!UserMain::Instance().getUnlockSkill(m_pSkillData.m_eSkillName) &&
            !UserMain::Instance().haveSkill(m_pSkillData.m_eSkillName))
            UIHooks::Instance().PlaySound(eSound::Common_button_cannot);
        return;
    }
    setSkillInfo();
    // After the rebuild the first panel shows the level just bought, on the left or, at the top
    // level, in the centre, so the effect belongs on it.
    if (engine::Node* left = m_Items[0].Node())
        EffectManager::addUIOneShotEffect(EffectManager::kSkillUp, *left, {0.0f, 70.0f, 0.0f}, "pUI");
    UIHooks::Instance().PlaySound(eSound::Recharge_lvup);
}

void SkillInfoUI::TouchBtnClose() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    // The army screen's tab is kept in this field too; it is set before the back step changes the
    // screen.
    GameData::Instance().n_battleSettingNum = EnumToInt(eBattleSettingType::SKILL);
    UIManager::Instance().TouchDeviceBackBtn();
}
