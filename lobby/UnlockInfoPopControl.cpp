/*
 * Fills the notice that a unit or skill has been unlocked and leads from it to that item's screen.
 * initPopUp reads the kind and name from the popup data, picks the target screen and hands the
 * texts to Fill; TouchYesButton later puts the name into GameData and opens the screen chosen
 * then.
 */
#include "lobby/UnlockInfoPopControl.h"

#include "data/GameData.h"
#include "data/TextData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TemplateLoader.h"
#include "lobby/StageInfoIcons.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/UIManager.h"

namespace {

// OK and the shop button side by side.
constexpr float kButtonOffset = 105.0f;

// The enum's number indexes the UI manager's table of screen templates.
const std::string& ScreenTemplate(eUI_InfoType kind) {
    return UIManager::m_UIObjectArr[static_cast<std::size_t>(EnumToInt(kind))];
}

}  // namespace

// Sets OK's place in both cases: x = -105 beside the shop button, x = 0 alone, with y kept.
void UnlockNoticePop::Fill(const std::string& title, const std::string& info, bool withShopButton) {
    engine::Node& root = Owner();
    entryui::SetText(root, "Panel/TitleBg/TitleName", title);
    entryui::SetText(root, "Panel/Info", info);
    engine::Node* ok = entryui::Part(root, "Panel/btn_OK");
    engine::Node* shop = entryui::Part(root, "Panel/btn_Shop");
    entryui::SetShown(shop, withShopButton);
    // Alone, OK sits in the middle.
    if (auto* rect = ok ? ok->GetComponent<engine::RectTransform>() : nullptr)
        rect->SetAnchoredPosition({withShopButton ? -kButtonOffset : 0.0f, rect->AnchoredPosition().y});
}

void UnlockInfoPopControl::initPopUp(std::shared_ptr<PopupData> data) {
    PopupControl::initPopUp(data);
    const TextData& texts = TextData::Instance();
    std::string title;
    std::string name;
    engine::Node* icon = entryui::Part(Owner(), "Panel/Picture/Icon");
    // Missing data takes the unit branch, with NONE as the unit.
    if (data && data->m_eBattleSettingType == eBattleSettingType::SKILL) {
        // A text that names no skill becomes NONE instead of failing.
        const eSkillName skill = EnumFromName<eSkillName>(data->m_sNameText).value_or(eSkillName::NONE);
        title = texts.BattleResultText(16);
        name = texts.btnSkillNameText(skill);
        entryui::SetImage(icon, entryui::SkillIcon(skill));
    } else {
        const eUnitName unit =
            data ? EnumFromName<eUnitName>(data->m_sNameText).value_or(eUnitName::NONE) : eUnitName::NONE;
        title = texts.BattleResultText(8);
        name = texts.UnitNameInfoText(unit);
        entryui::SetImage(icon, entryui::UnitFace(unit));
    }
    // Kept for TouchYesButton, which must open the same screen whose template is checked here.
    m_eInfoScreen = data && data->m_eBattleSettingType == eBattleSettingType::SKILL
                        ? eUI_InfoType::SKILLINFOUI
                        : eUI_InfoType::UNITINFOUI;
    // The button leads to the unit or skill screen; without that screen in the game only "Later" is shown.
    const bool shop = engine::TemplateLoader::Instance().Exists(ScreenTemplate(m_eInfoScreen));
    Fill(title, TextData::Format(texts.BattleResultText(9), name), shop);
    entryui::SetText(Owner(), "Panel/btn_OK", shop ? texts.BattleResultText(10) : texts.CommonUIText(1));
    entryui::SetText(Owner(), "Panel/btn_Shop", texts.BattleResultText(11));
    // Comes last, once texts and buttons are set.
    BringIn();
}

void UnlockInfoPopControl::TouchYesButton() {
    // Both values are copied before the base handler runs, so what follows does not depend on the
    // state it leaves behind; the shared pointer keeps the data alive meanwhile.
    const std::shared_ptr<PopupData> data = m_pPopupData;
    const eUI_InfoType screen = m_eInfoScreen;
    PopupControl::TouchYesButton();
    GameData& game = GameData::Instance();
    // The name has to be in GameData before the screen opens, since the opened screen takes its
    // subject from there.
    if (screen == eUI_InfoType::SKILLINFOUI)
        game.SkillUIName =
            data ? EnumFromName<eSkillName>(data->m_sNameText).value_or(eSkillName::NONE) : eSkillName::NONE;
    else
        game.UnitUIName =
            data ? EnumFromName<eUnitName>(data->m_sNameText).value_or(eUnitName::NONE) : eUnitName::NONE;
    entryui::OpenScreenOver(screen);
}
