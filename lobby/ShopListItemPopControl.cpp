/*
 * Shows one popup in five forms, chosen by what the PopupData carries: a unit, a skill, a base
 * level, a recharge level or, with none of these, a currency notice that leads to the cash shop.
 * initPopUp fills the icon, title and info and, for a new unit or skill, also tries to add it to
 * the player's party or skill list. It leaves m_bOffersMove to choose between OK and Yes/No, and
 * m_eForm and m_eMoveTab to tell the Yes button where to go, so it has to run before that button
 * is used.
 */
#include "lobby/ShopListItemPopControl.h"

#include "data/GameData.h"
#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "lobby/EffectManager.h"
#include "lobby/LobbyProgressUi.h"
#include "lobby/ShopCommon.h"
#include "lobby/StageInfoIcons.h"
#include "progress/BaseData.h"
#include "progress/RechargeData.h"
#include "progress/SkillData.h"
#include "progress/UnitData.h"
#include "progress/UserMain.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

constexpr engine::Vec3 kEffectPosition{0.0f, -80.0f, 0.0f};

std::string LevelStep(int from, int to) {
    return TextData::Format("Lv {0} -> Lv {1}", from, to);
}

}  // namespace

void ShopListItemPopControl::Awake() {
    PopupControl::Awake();
    BindButton("TouchBtnCancel", [this] { TouchBtnCancel(); });
}

void ShopListItemPopControl::ShowButtons(bool ok, bool choice) {
    engine::Node& root = Owner();
    entryui::SetShown(entryui::Part(root, "Panel/btn_OK"), ok);
    entryui::SetShown(entryui::Part(root, "Panel/btn_Yes"), choice);
    entryui::SetShown(entryui::Part(root, "Panel/btn_No"), choice);
}

// Shows the one named icon and hides the other three; null hides all four and the rays behind
// them.
void ShopListItemPopControl::ShowIcon(const char* part) {
    engine::Node& root = Owner();
    // The null test comes first inside the loop because a string_view must not be built from a
    // null pointer.
    for (const char* each : {"m_objFace", "m_objSkill", "m_iBase", "m_iRecharge"})
        entryui::SetShown(entryui::Part(root, std::string("Panel/m_trIcon/") + each),
                          part != nullptr && std::string_view(part) == each);
    entryui::SetShown(entryui::Part(root, "Panel/Rays"), part != nullptr);
}

// The first match wins, in the order unit, skill, base or recharge, and null data falls through to
// the currency form. Calling this can change the player's progress, so it is more than a refresh
// of the display.
void ShopListItemPopControl::initPopUp(std::shared_ptr<PopupData> data) {
    PopupControl::initPopUp(data);
    engine::Node& root = Owner();
    const TextData& texts = TextData::Instance();
    UserMain& user = UserMain::Instance();
    UIHooks& hooks = UIHooks::Instance();
    std::string title;
    std::string info;
    // Cleared on each call, so an offer from an earlier use does not carry over to a form that has
    // none.
    m_bOffersMove = false;
    engine::Node* icons = entryui::Part(root, "Panel/m_trIcon");
    entryui::SetText(root, "Panel/btn_OK", texts.CommonUIText(1));

    if (data && data->m_pUnitData) {
        const UnitData& unit = *data->m_pUnitData;
        m_eForm = Form::Unit;
        m_eMoveTab = eBattleSettingType::UNIT;
        hooks.PlaySound(eSound::Popup_getcharacter);
        ShowIcon("m_objFace");
        entryui::SetImage(entryui::Part(root, "Panel/m_trIcon/m_objFace/m_iFace"),
                          entryui::UnitFace(unit.m_eUnitName));
        if (icons)
            EffectManager::addUIOneShotEffect(EffectManager::kLevelUp, *icons, kEffectPosition, "popUI");
        const std::string name = texts.UnitNameInfoText(unit.m_eUnitName);
        // Level 1 means newly gained; a higher level is announced as a step up.
        if (unit.m_nLevel == 1) {
            title = TextData::Format(texts.UpgradeText(15), name);
            info = TextData::Format(texts.UpgradeText(16), name);
            // With room in the party the unit joins right here and OK is enough. Otherwise the
            // info text is replaced, and Yes offers the way to the army screen.
            if (user.checkEmptyPartyList()) {
                user.addPartyUnit(unit.m_eUnitName);
            } else {
                info = texts.UpgradeText(17);
                m_bOffersMove = true;
                entryui::SetText(root, "Panel/btn_Yes", texts.MainLobbyText(2));
                entryui::SetText(root, "Panel/btn_No", texts.BattleResultText(10));
            }
        } else {
            title = texts.UpgradeText(19);
            // The data already holds the new level: a unit now at 4 reads "Lv 3 -> Lv 4".
            info = LevelStep(unit.m_nLevel - 1, unit.m_nLevel);
        }
    } else if (data && data->m_pSkillData) {
        const SkillData& skill = *data->m_pSkillData;
        m_eForm = Form::Skill;
        m_eMoveTab = eBattleSettingType::SKILL;
        hooks.PlaySound(eSound::Popup_getcharacter);
        ShowIcon("m_objSkill");
        entryui::SetImage(entryui::Part(root, "Panel/m_trIcon/m_objSkill/m_iSkill"),
                          entryui::SkillIcon(skill.m_eSkillName));
        if (icons)
            EffectManager::addUIOneShotEffect(EffectManager::kSkillUpPop, *icons, kEffectPosition, "popUI");
        const std::string name = texts.btnSkillNameText(skill.m_eSkillName);
        if (skill.m_nSkillLv == 1) {
            title = TextData::Format(texts.UpgradeText(15), name);
            info = TextData::Format(texts.UpgradeText(20), name);
            // The same rule as for units, applied to the skill list: added at once if there is
            // room, otherwise offered through Yes.
            if (user.checkEmptySkillList()) {
                user.addSkillList(skill.m_eSkillName);
            } else {
                info = texts.ToastText(1);
                m_bOffersMove = true;
                entryui::SetText(root, "Panel/btn_Yes", texts.UpgradeText(2));
                entryui::SetText(root, "Panel/btn_No", texts.BattleResultText(10));
            }
        } else {
            title = texts.UpgradeText(19);
            info = LevelStep(skill.m_nSkillLv - 1, skill.m_nSkillLv);
        }
    } else if (data && (data->m_pBaesData || data->m_pRechargeData)) {
        // The base wins if both pointers are set. This form offers no move, so m_eMoveTab is left
        // alone.
        const bool base = data->m_pBaesData != nullptr;
        const int level = base ? data->m_pBaesData->m_nBaseIndex : data->m_pRechargeData->m_nRechargeIndex;
        m_eForm = base ? Form::Base : Form::Recharge;
        hooks.PlaySound(eSound::Popup_getcharacter);
        ShowIcon(base ? "m_iBase" : "m_iRecharge");
        if (base) entryui::SetImage(entryui::Part(root, "Panel/m_trIcon/m_iBase"), shopui::BaseSprite(level));
        title = texts.UpgradeText(19);
        info = LevelStep(level - 1, level);
    } else {
        // Missing data counts as coins, as does any type other than JEWEL; TouchYesButton repeats
        // this rule.
        const bool coins = !data || data->m_ePointType != ePointType::JEWEL;
        m_eForm = Form::Currency;
        hooks.PlaySound(eSound::Common_button_cannot);
        ShowIcon(nullptr);
        title = texts.UpgradeText(coins ? 8 : 10);
        info = texts.UpgradeText(coins ? 9 : 11);
        m_bOffersMove = true;
        entryui::SetText(root, "Panel/btn_Yes", texts.ShopText(coins ? 0 : 1));
        entryui::SetText(root, "Panel/btn_No", texts.CommonUIText(2));
    }
    // The two flags are opposites, so either OK or the Yes/No pair shows, never both.
    ShowButtons(!m_bOffersMove, m_bOffersMove);
    entryui::SetText(root, "Panel/TitleBg/m_tTitle", title);
    entryui::SetText(root, "Panel/m_tInfo", info);
    // Called last, so the popup comes in with its texts, icon and buttons already set.
    BringIn();
}

void ShopListItemPopControl::TouchYesButton() {
    if (m_eForm == Form::Currency) {
        // Works the type out again from the stored data, and must agree with the choice of texts
        // in initPopUp or the button would open a different shop than it names.
        const ePointType type = m_pPopupData && m_pPopupData->m_ePointType == ePointType::JEWEL
                                    ? ePointType::JEWEL
                                    : ePointType::COIN;
        UIHooks::Instance().PlaySound(eSound::Common_button);
        LobbyProgressUi::OpenCashShop(type);
        return;
    }
    TouchBtnMoveUnit();
}

void ShopListItemPopControl::TouchBtnMoveUnit() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    UIManager& screens = UIManager::Instance();
    screens.Dismiss_UI();
    // Stored before the army screen is added, so the wanted tab is already set when that screen
    // opens.
    GameData::Instance().n_battleSettingNum = EnumToInt(m_eMoveTab);
    // The current screen has been dismissed by now, so if the army screen is not added, the one
    // left is brought in.
    if (!screens.addUIMenu(eUI_InfoType::ARMYUNITINFOUI)) screens.BringIn_UI();
    // Closes every open popup, this one included, which is why it comes last.
    PopUpManager::Instance().releaseAllPopUp();
}

void ShopListItemPopControl::TouchBtnCancel() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    // Cancel also closes all open popups, not just this one.
    PopUpManager::Instance().releaseAllPopUp();
}
