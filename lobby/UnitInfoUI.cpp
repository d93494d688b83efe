/*
 * Shows one unit with its stats, price and bonus abilities, and lets the player buy levels and
 * lock or redraw abilities. ReadRecord copies the record of the unit named in GameData and builds
 * its next level, and setUnitInfo and setBonusAbilityInfo draw from these copies. Purchases, locks
 * and draws change the record in UserMain, not the copies, so the handlers call ReadRecord again
 * before they redraw. The two setters also work out m_bBuyActive and m_bBonusChangeActive, which
 * the button handlers test.
 */
#include "lobby/UnitInfoUI.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "data/BonusAbilityTableData.h"
#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "data/UnitTableData.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "lobby/EffectManager.h"
#include "lobby/ShopCommon.h"
#include "lobby/StageInfoIcons.h"
#include "progress/UserMain.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

// The unit level from which the bonus panel can be used; it matches the "LV: 10" shown on an empty
// first slot.
constexpr int kBonusLevel = 10;

void Play(eSound sound) {
    UIHooks::Instance().PlaySound(sound);
}

// Whole values without decimals, the rest with up to two ("12", "2.5", "0.75").
std::string Number(float value) {
    // Rounding to whole hundredths first keeps float noise out of the text. 2.5 becomes 250, so
    // "2" and a rest of 50, written ".5"; 0.05 becomes 5 and needs the ".0" form to give "0.05".
    const long hundredths = std::lround(static_cast<double>(value) * 100.0);
    std::string out = std::to_string(hundredths / 100);
    if (const long rest = std::labs(hundredths % 100); rest != 0) {
        out += rest % 10 == 0 ? "." + std::to_string(rest / 10)
                              : (rest < 10 ? ".0" : ".") + std::to_string(rest);
        // The whole part of a value between -1 and 0 is 0 and loses its sign, so it is put back
        // here: -0.5 gives -50, then "0.5", then "-0.5".
        if (hundredths < 0 && hundredths / 100 == 0) out = "-" + out;
    }
    return out;
}

}  // namespace

// ---- One bonus slot ----

BonusAbilityObj::BonusAbilityObj(engine::Node& node) : m_Node(node) {}

// Which column holds the value depends on the ability: the three SHOCK kinds use the first, the
// others the fourth. The energy cost is a plain amount and gets no percent sign. An ability
// without a table row gives an empty text.
std::string BonusAbilityObj::ValueText(eBonusAbility ability) {
    const BonusAbilityTableData* row = TableDataManager::Instance().get_BonusAbilityTableData(ability);
    if (!row) return {};
    switch (ability) {
        case eBonusAbility::DEC_ENERGY_COST:
            return Number(row->m_fAbilityValue3);
        case eBonusAbility::SHOCK_1:
        case eBonusAbility::SHOCK_2:
        case eBonusAbility::SHOCK_3:
            return Number(row->m_fAbilityValue0) + " %";
        default:
            return Number(row->m_fAbilityValue3) + " %";
    }
}

// Draws the slot from the values passed in and does nothing when its node is missing. An empty
// slot shows a level in place of a value, slot 0 "LV: 10" and slot 1 "LV: 20", and hides its
// padlock, as there is no ability to protect.
void BonusAbilityObj::set_BonusAbilityObj(int slot, eBonusAbility ability, bool lock) {
    engine::Node* node = m_Node.Get();
    if (!node) return;
    m_bLock = lock;
    const bool empty = ability == eBonusAbility::NONE;
    entryui::SetImage(
        entryui::Part(*node, "m_iIcon"),
        entryui::SheetSprite(empty ? "CommonIcon_12" : TextData::BonusAilitySpriteName(ability)));
    entryui::SetText(*node, "m_tText",
                     empty ? TextData::Format("LV: {0}", slot * 10 + 10) : ValueText(ability));
    engine::Node* padlock = entryui::Part(*node, "m_btnLock");
    entryui::SetShown(padlock, !empty);
    entryui::SetImage(padlock, shopui::EcoSprite(lock ? m_sLockIconName : m_sUnlockIconName));
}

// ---- The screen ----

bool UnitInfoUI::Owned() const {
    return UserMain::Instance().haveUnit(m_pUnitData.m_eUnitName);
}

// The record is read on every showing, because GameData may name another unit than last time. It
// has to come before the two setters, which work from the copies it makes.
void UnitInfoUI::BringIn() {
    UIBase::BringIn();
    if (!m_bInit) FirstBringIn();
    ReadRecord();
    setUnitInfo();
    setBonusAbilityInfo();
}

// Runs once per screen object, so the fixed title is written and the handlers are bound a single
// time, not again on each showing.
void UnitInfoUI::FirstBringIn() {
    m_bInit = true;
    engine::Node& root = Owner();
    const TextData& texts = TextData::Instance();
    entryui::SetText(root, "Panel/TitleBg/m_tTitle", texts.UnitInfoText(0));
    for (int slot = 0; slot < UnitData::BONUS_SLOT_NUM; ++slot) {
        engine::Node* node =
            entryui::Part(root, "Panel/Bonus/Slots/m_BonusAbilityObj" + std::to_string(slot));
        // A slot missing from the template keeps its default object, and drawing that one later
        // does nothing.
        if (!node) continue;
        m_BonusAbilityObjs[static_cast<std::size_t>(slot)] = BonusAbilityObj(*node);
        entryui::BindTap(*this, *node, "TouchBtnLock", [this, slot] { TouchBtnLock(slot); });
    }
    BindButton("TouchBtnBuy", [this] { TouchBtnBuy(); });
    BindButton("TouchBtnDrawBonus", [this] { TouchBtnDrawBonus(); });
    BindButton("TouchBtnOpenBuyPop", [this] { TouchBtnOpenBuyPop(); });
    BindButton("TouchBtnBonusAbilitiesRate", [this] { TouchBtnBonusAbilitiesRate(); });
    BindButton("TouchBtnClose", [this] { TouchBtnClose(); });
}

// Takes a copy rather than keeping the pointer, since the store may move its records. A unit the
// player does not own becomes a level 0 record with default slots. The next level carries over the
// same abilities, so the two records differ by level alone; at the maximum level there is no next
// record.
void UnitInfoUI::ReadRecord() {
    const eUnitName name = GameData::Instance().UnitUIName;
    if (const UnitData* owned = UserMain::Instance().get_UnitData(name))
        m_pUnitData = *owned;
    else
        m_pUnitData = UnitData(name, 0, UnitData::Slots{});
    m_pNextUnitData.reset();
    if (m_pUnitData.m_nLevel < DefineClass::MAX_UNIT_LEVELUP_NUM)
        m_pNextUnitData.emplace(name, m_pUnitData.m_nLevel + 1, m_pUnitData.bonusAbility());
}

void UnitInfoUI::setUnitInfo() {
    engine::Node& root = Owner();
    const TextData& texts = TextData::Instance();
    UserMain& user = UserMain::Instance();
    const eUnitName name = m_pUnitData.m_eUnitName;
    const int level = m_pUnitData.m_nLevel;
    const UnitTableData& row = TableDataManager::Instance().get_UnitTable(name);

    entryui::SetImage(entryui::Part(root, "Panel/Left/m_trFigure/Face/m_Img_Unit"), entryui::UnitFace(name));
    const std::string display = texts.UnitNameInfoText(name);
    entryui::SetText(root, "Panel/Left/m_tName",
                     TextData::Format(TextData::StatInfoText[0], display, std::max(level, 1)));
    if (auto* fill = root.Find("Panel/Left/LevelBar/m_iLevelFill")) {
        if (auto* rect = fill->GetComponent<engine::RectTransform>()) {
            // The fill's right anchor is the level's share of the maximum, so the bar's width
            // follows its parent. At level 0 the fill is hidden instead of being drawn with no
            // width.
            const float share =
                static_cast<float>(level) / static_cast<float>(DefineClass::MAX_UNIT_LEVELUP_NUM);
            rect->SetAnchors({0.0f, 0.0f}, {share, 1.0f});
        }
        entryui::SetShown(fill, level > 0);
    }
    entryui::SetText(root, "Panel/Left/Cost/m_tCost", std::to_string(row.m_nCost));
    entryui::SetText(root, "Panel/Left/Cost/m_tAtkType", texts.AtkTypeInfoText(row.m_eUnitAtkType));

    // An unowned unit has no stats of its own yet, so its level 1 record is shown as the current
    // one. That record exists because ReadRecord builds it below the maximum level.
    const UnitData& stats = level == 0 ? *m_pNextUnitData : m_pUnitData;
    entryui::SetText(root, "Panel/Info/m_tStats/m_tText",
                     TextData::Format(texts.UnitInfoText(1), stats.hpMax(), stats.atk()));
    // Hidden at level 0, where the main stats already are those of the next level, and at the
    // maximum, where none follows.
    const bool nextShown = level > 0 && m_pNextUnitData.has_value();
    entryui::SetShown(entryui::Part(root, "Panel/Info/m_tNextLv"), nextShown);
    if (nextShown)
        entryui::SetText(
            root, "Panel/Info/m_tNextLv/m_tText",
            TextData::Format(TextData::StatInfoText[2], m_pNextUnitData->hpMax(), m_pNextUnitData->atk()));

    entryui::SetText(root, "Panel/Info/m_tSkillTitle", texts.UnitInfoText(20));
    const std::string skillName = texts.UnitSkillName(row.m_eSkillType);
    // A unit without a skill name gets a fixed text here instead of the pattern that joins unit
    // and skill.
    entryui::SetText(root, "Panel/Info/m_tSkillName",
                     skillName.empty() ? texts.UnitInfoText(13)
                                       : TextData::Format(TextData::StatInfoText[11], display, skillName));
    entryui::SetText(
        root, "Panel/Info/m_tSkillInfo",
        texts.UnitSkillInfoText(row.m_eSkillType, stats.m_fSkPersent, stats.m_fSkTemp, stats.m_fSkDuration));

    engine::Node* buy = entryui::Part(root, "Panel/Info/m_btnBuy");
    const bool unlocked = Owned() || user.getUnlockUnit(name);
    // No next level means no price, which also switches buying off. A unit that is still locked
    // keeps its price and an active button, so that a tap reaches the notice in TouchBtnBuy saying
    // what unlocks it.
    m_Price = m_pNextUnitData ? UserMain::UnitPrice(row, level) : std::nullopt;
    m_bBuyActive = m_Price.has_value();
    shopui::SetPriceButton(buy, m_Price, level == 0 ? texts.ShopText(10) : texts.UnitInfoText(3), !unlocked);
    shopui::SetTextColor(buy ? buy->Find("m_tBuy") : nullptr, shopui::kPriceGold);
}

void UnitInfoUI::setBonusAbilityInfo() {
    engine::Node& root = Owner();
    const TextData& texts = TextData::Instance();
    entryui::SetText(root, "Panel/Bonus/m_tBonusTitle", texts.UnitInfoText(21));
    entryui::SetText(root, "Panel/Bonus/m_btnDraw/m_tDraw", texts.UnitInfoText(23));
    entryui::SetText(root, "Panel/Bonus/m_btnDraw/m_tDrawPrice", shopui::Amount(DefineClass::DRAW_POINT_NUM));
    entryui::SetText(root, "Panel/Bonus/m_btnRate/m_tRate", texts.UnitInfoText(24));
    entryui::SetText(root, "Panel/Bonus/m_btnOpenBuyPop/m_tOpen", texts.UnitInfoText(64));
    entryui::SetText(root, "Panel/Bonus/m_objBonusLock/m_tLockInfo", texts.UnitInfoText(65));
    for (int slot = 0; slot < UnitData::BONUS_SLOT_NUM; ++slot) {
        const auto k = static_cast<std::size_t>(slot);
        m_BonusAbilityObjs[k].set_BonusAbilityObj(slot, m_pUnitData.m_eBonusAbility[k],
                                                  m_pUnitData.m_bBonusAbilityLock[k]);
    }
    // Needs both ownership and level 10. The cover lies over the panel exactly while the draw and
    // the popup are refused.
    m_bBonusChangeActive = Owned() && m_pUnitData.m_nLevel >= kBonusLevel;
    entryui::SetShown(entryui::Part(root, "Panel/Bonus/m_objBonusLock"), !m_bBonusChangeActive);
}

void UnitInfoUI::TouchBtnBuy() {
    if (!m_bBuyActive || !m_pNextUnitData) {
        Play(eSound::Common_button_cannot);
        return;
    }
    UserMain& user = UserMain::Instance();
    const eUnitName name = m_pUnitData.m_eUnitName;
    // An owned unit passes even without an unlock entry, so its further levels can still be
    // bought.
    if (!Owned() && !user.getUnlockUnit(name)) {
        // Not for sale yet: say what unlocks it.
        Play(eSound::Common_button_cannot);
        const TextData& texts = TextData::Instance();
        PopupData notice(
            PopupType::NOTICE, texts.UnitNameInfoText(name),
            shopui::UnlockNote(TableDataManager::Instance().get_UnlockUnitTableData(name), false));
        notice.m_OkTextName = texts.CommonUIText(1);
        PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, std::move(notice));
        return;
    }
    // When the purchase does not go through, the screen stays as it was, with no effect and no
    // sound from here.
    if (!user.buyUnitLevel(name)) return;
    ReadRecord();
    setUnitInfo();
    // The bonus panel is redrawn too, because a new level can open it: going from 9 to 10 removes
    // the cover and sets m_bBonusChangeActive.
    setBonusAbilityInfo();
    if (engine::Node* figure = Owner().Find("Panel/Left/m_trFigure"))
        EffectManager::addUIOneShotEffect(EffectManager::kLevelUp, *figure, {}, "cUI");
    Play(eSound::Recharge_lvup);
}

void UnitInfoUI::TouchBtnLock(int slot) {
    if (slot < 0 || slot >= UnitData::BONUS_SLOT_NUM) return;
    // An empty slot has nothing to lock, so the tap is dropped without a sound.
    if (m_pUnitData.m_eBonusAbility[static_cast<std::size_t>(slot)] == eBonusAbility::NONE) return;
    Play(eSound::Common_button);
    if (!UserMain::Instance().toggleBonusAbilityLock(m_pUnitData.m_eUnitName, slot)) return;
    // The padlock is drawn from the copy, so the toggled state shows only after the record is read
    // again.
    ReadRecord();
    setBonusAbilityInfo();
}

void UnitInfoUI::TouchBtnOpenBuyPop() {
    if (!m_bBonusChangeActive) {
        Play(eSound::Common_button_cannot);
        return;
    }
    Play(eSound::Common_button);
    // The popup gets its own copy of the unit, so nothing it does to that object reaches this
    // screen directly. The callback ignores the result and reads the record again whichever way
    // the popup closed.
    PopupData data(std::make_shared<UnitData>(m_pUnitData), [this](PopResult, std::any) {
        // Whatever the popup changed is in the record; show it.
        ReadRecord();
        setBonusAbilityInfo();
    });
    PopUpManager::Instance().addPopDialog(PopUpUI::BONUSABILITYPOP, std::move(data));
}

// Redraws slot 0 and returns false, with the screen untouched, when the panel is closed or the
// record refuses the draw. On success it reads the record before drawing, so the new ability is in
// place when the effect starts over the slot.
bool UnitInfoUI::Draw() {
    if (!m_bBonusChangeActive) return false;
    if (!UserMain::Instance().redrawBonusAbility(m_pUnitData.m_eUnitName, 0)) return false;
    m_eDrawState = DrawAniState::EffStart;
    ReadRecord();
    setUnitInfo();
    setBonusAbilityInfo();
    if (engine::Node* slot = m_BonusAbilityObjs[0].Node())
        EffectManager::addUIOneShotEffect(EffectManager::kDraw, *slot, {-120.0f, 0.0f, 0.0f}, "cUI");
    m_eDrawState = DrawAniState::EffEnd;
    return true;
}

void UnitInfoUI::TouchBtnDrawBonus() {
    // The first slot is redrawn; a locked one keeps its ability (the lock is what protects it).
    const bool locked = m_pUnitData.m_bBonusAbilityLock[0];
    if (locked || !m_bBonusChangeActive || m_pUnitData.m_eBonusAbility[0] == eBonusAbility::NONE) {
        Play(eSound::Common_button_cannot);
        return;
    }
    // The jewels are checked before the draw sound, so a player who is short of them does not hear
    // it.
    if (!UserMain::Instance().checkPlayerPoint(ePointType::JEWEL, DefineClass::DRAW_POINT_NUM)) return;
    Play(eSound::Reset_bonusability);
    // The record can still refuse after the checks above; the refusal sound then follows the draw
    // sound.
    if (!Draw()) Play(eSound::Common_button_cannot);
}

void UnitInfoUI::ResultPopupDraw(PopResult result, const std::any&) {
    // An answer other than YES leaves the unit and the screen as they are.
    if (result == PopResult::YES) Draw();
}

void UnitInfoUI::TouchBtnBonusAbilitiesRate() {
    Play(eSound::Common_button);
    entryui::OpenScreenOver(eUI_InfoType::BONUSABILITIESUI);
}

void UnitInfoUI::TouchBtnClose() {
    Play(eSound::Common_button);
    // Closes by the same path as the device's back button, so both ways out behave alike.
    UIManager::Instance().TouchDeviceBackBtn();
}
