/*
 * Builds the stage entry screen from the chosen dungeon and the player's record, and leads from it
 * to the battle or the army screen. Each time it comes in, the layout is settled first, then the
 * party and the skills are read again, so changes made elsewhere appear on return. The slot icons
 * remember which unit or skill they show; the refresh uses this to skip pictures that are still
 * right, and the tap handlers use it to tell an empty slot from a filled one. Node handles and tap
 * bindings are set up once, before the first refresh.
 */
#include "lobby/StageInfoEnterUI.h"

#include <algorithm>
#include <string>

#include "battle/BattleScene.h"
#include "battle/ReplayRecorder.h"
#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/StageTableData.h"
#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TemplateLoader.h"
#include "engine/ui/Text.h"
#include "progress/StageManager.h"
#include "progress/UserMain.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

constexpr const char* kPanel = "Panel";
constexpr const char* kGeneral = "Panel/m_objGeneralStage";
constexpr const char* kEndless = "Panel/m_objEndlessStage";
constexpr const char* kSlots = "Panel/ArmyBox/Slots";
// The title backdrop's side margins in the endless layout, where the title is the short mode name.
constexpr float kEndlessTitleMargin = 150.0f;

// Party or skills of the record: slot i is entry i, empty beyond the list's end, then compacted (the
// filled slots to the front, in order).
template <class Name, std::size_t N>
std::array<Name, N> Compacted(const std::vector<Name>& stored) {
    // A, NONE, B becomes A, B, with the remaining slots left at the enum's zero value. The write
    // index cannot overtake the read index, so it stays inside the array, and entries past N are
    // ignored.
    std::array<Name, N> slots{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < N && i < stored.size(); ++i)
        if (stored[i] != Name::NONE) slots[next++] = stored[i];
    return slots;
}

}  // namespace

// Bosses P, Q with monsters x, y and tower t give Q, P, x, y, t. A row without monsters gives an
// empty list, even if it names bosses or a tower. The boss part depends on the first boss entry
// being set; later entries that are NONE are passed over.
std::vector<eUnitName> StageInfoEnterUI::EnemyNames(const StageTableData& stage, bool& hasBoss) {
    std::vector<eUnitName> names;
    hasBoss = false;
    if (stage.m_eMonName.empty()) return names;
    eUnitName leadBoss = eUnitName::NONE;
    if (!stage.m_eBoss.empty() && stage.m_eBoss.front() != eUnitName::NONE) {
        for (auto it = stage.m_eBoss.rbegin(); it != stage.m_eBoss.rend(); ++it)
            if (*it != eUnitName::NONE) names.push_back(*it);
        leadBoss = stage.m_eBoss.front();
        hasBoss = true;
    }
    // MonListPicture hands back its argument when there is no normal-size twin, so twin ==
    // leadBoss means there is nothing to leave out. With GOBLINGUARDBIG in the lead, the twin is
    // GOBLINGUARD and those monsters are dropped, since their icon would show the same face as the
    // boss. Only the lead boss is checked this way.
    const eUnitName twin = entryui::MonListPicture(leadBoss);
    for (eUnitName monster : stage.m_eMonName)
        if (!(hasBoss && twin != leadBoss && monster == twin)) names.push_back(monster);
    if (stage.m_eTower != eUnitName::NONE) names.push_back(stage.m_eTower);
    return names;
}

void StageInfoEnterUI::BringIn() {
    UIBase::BringIn();
    if (!m_bInit) FirstBringIn();
    SetLayout();
    SetParty();
    SetSkills();
}

void StageInfoEnterUI::FirstBringIn() {
    m_bInit = true;
    engine::Node& root = Owner();
    m_objGeneralStage = engine::NodeHandle(entryui::Part(root, kGeneral));
    m_objEndlessStage = engine::NodeHandle(entryui::Part(root, kEndless));
    m_monListTr = engine::NodeHandle(entryui::Part(root, std::string(kGeneral) + "/EnemyBox/m_monListTr"));
    // The slot number is captured by value, so each handler keeps its own. A slot missing from the
    // layout is skipped and gets no handler, while the others still work.
    for (int i = 0; i < kPartySlots; ++i) {
        engine::Node* slot = entryui::Part(root, std::string(kSlots) + "/PartySlot" + std::to_string(i));
        if (!slot) continue;
        m_partyUnitIconList[static_cast<std::size_t>(i)] = entryui::UnitIconObj(*slot);
        entryui::BindTap(*this, *slot, "TouchEmptyUnitSlot", [this, i] { TouchEmptyUnitSlot(i); });
    }
    for (int i = 0; i < kSkillSlots; ++i) {
        engine::Node* slot = entryui::Part(root, std::string(kSlots) + "/SkillSlot" + std::to_string(i));
        if (!slot) continue;
        m_selectedSkillIconList[static_cast<std::size_t>(i)] = entryui::SkillIconObj(*slot);
        entryui::BindTap(*this, *slot, "TouchEmptySkillSlot", [this, i] { TouchEmptySkillSlot(i); });
    }
    BindButton("TouchBtnStart", [this] { TouchBtnStart(); });
    BindButton("TouchBtnClose", [this] { TouchBtnClose(); });
    BindButton("TouchBtnArmyUnit", [this] { TouchBtnArmyUnit(EnumToInt(eBattleSettingType::UNIT)); });
    entryui::SetText(root, "Panel/m_btnArmy", TextData::Instance().MainLobbyText(2));
}

void StageInfoEnterUI::SetLayout() {
    engine::Node& root = Owner();
    const TextData& texts = TextData::Instance();
    const SelectDungeonData& selected = GameData::Instance().SelectedDungeonData;
    // The world number alone picks the layout. Both roots are switched each time, because the same
    // screen object can come in for a story stage after an endless run, or the other way round.
    m_bEndless = selected.worldNum() == DefineClass::ENDLESS_WORLD_NUM;
    entryui::SetShown(m_objGeneralStage.Get(), !m_bEndless);
    entryui::SetShown(m_objEndlessStage.Get(), m_bEndless);
    engine::Node* titleBack = entryui::Part(root, "Panel/m_rTransTopBack");
    engine::Node* yourArmy = entryui::Part(root, "Panel/ArmyBox/m_tYourArmy");
    if (m_bEndless) {
        // No stage row belongs to an endless run, so the pointer from an earlier story stage is
        // cleared. The enemy list is not rebuilt in this branch; its old icons stay under the
        // hidden story layout until the next story stage replaces them.
        m_StageData = nullptr;
        entryui::SetText(root, "Panel/m_rTransTopBack/m_stageTitle", texts.MainLobbyText(5));
        if (auto* rect = titleBack ? titleBack->GetComponent<engine::RectTransform>() : nullptr) {
            // With horizontally stretched anchors a negative width delta is the total margin: -300
            // leaves 150 on each side, and the zero x position keeps them equal.
            rect->SetSizeDelta({-2.0f * kEndlessTitleMargin, rect->SizeDelta().y});
            rect->SetAnchoredPosition({0.0f, rect->AnchoredPosition().y});
        }
        const std::string base = TextData::Format("c_{0}_rs", EnumToInt(selected.dungeonType()));
        entryui::SetImage(entryui::Part(root, std::string(kEndless) + "/EnemyBox/m_iEndlessEnemyBase"),
                          entryui::SheetSprite(base));
        entryui::SetText(root, std::string(kEndless) + "/EnemyBox/m_tEndlessEnemy", texts.StageText(10));
        entryui::SetText(root, std::string(kEndless) + "/EnemyBox/m_tEndlessDifficulty",
                         texts.set_DiffiText(selected.dungeonType()));
        // The caption keeps its place above the slots, which sit where a moved caption would go.
        entryui::SetText(yourArmy, texts.StageText(11));
        entryui::SetText(root, std::string(kEndless) + "/BestBox/Caption/Text", texts.StageText(7));
        entryui::SetText(root, std::string(kEndless) + "/BestBox/m_tBestScore",
                         std::to_string(UserMain::Instance().get_BestScore(selected.dungeonType())));
        if (engine::Text* label = entryui::TextAt(root, "Panel/ArmyBox/m_tYourArmy")) label->SetFontSize(26);
        entryui::SetShown(entryui::Part(root, std::string(kEndless) + "/m_iVsText"), true);
    } else {
        m_StageData = TableDataManager::Instance().get_StageTableData(selected.stageIndex());
        std::string title;
        if (m_StageData && m_StageData->m_StageData) {
            const StageData& stage = *m_StageData->m_StageData;
            // Stages are numbered through all worlds at twelve per world: stage 5 of world 3 is
            // shown as 5 + 2 * 12 = 29. Without a stage row the title stays empty.
            title = TextData::Format(texts.StageText(9), stage.stageNum() + (stage.worldNum() - 1) * 12);
        }
        entryui::SetText(root, "Panel/m_rTransTopBack/m_stageTitle", title);
        entryui::SetText(root, std::string(kGeneral) + "/m_Txt_Difficult",
                         texts.set_DiffiText(selected.dungeonType()));
        entryui::SetText(root, std::string(kGeneral) + "/EnemyBox/m_tEnemy", texts.StageText(10));
        entryui::SetText(yourArmy, texts.StageText(11));
        const int stars =
            UserMain::Instance().get_StageStarNum(selected.dungeonType(), selected.stageIndex());
        // Star k lights up when k is below the earned count, so two stars show m_aStar0 and
        // m_aStar1 and hide m_aStar2.
        for (int k = 0; k < 3; ++k)
            entryui::SetShown(
                entryui::Part(root, std::string(kGeneral) + "/Stars/m_aStar" + std::to_string(k)), k < stars);
        SetEnemyList();
    }
    entryui::SetText(root, "m_btnStart/m_tStart", texts.StageText(12));
}

void StageInfoEnterUI::SetEnemyList() {
    engine::Node* parent = m_monListTr.Get();
    if (!parent) return;
    // Old icons go first, even when no stage row follows, so a previous stage's enemies cannot
    // remain. Counting down keeps the indexes still to come valid if a child leaves the list at
    // once, and the IsDestroyed test passes over one already marked.
    for (std::size_t i = parent->ChildCount(); i-- > 0;)
        if (engine::Node* old = parent->Child(i); !old->IsDestroyed()) old->Destroy();
    if (!m_StageData) return;
    bool hasBoss = false;
    const std::vector<eUnitName> names = EnemyNames(*m_StageData, hasBoss);
    const std::size_t count = names.size();
    m_fMonObjSize = count < 10 ? kMonSpacing : kMonSpacingMany;
    engine::TemplateLoader& loader = engine::TemplateLoader::Instance();
    for (std::size_t i = 0; i < count; ++i) {
        engine::Node& icon = loader.Instantiate(kMonListIconPath, *parent);
        icon.SetName(std::string(EnumName(names[i])));
        icon.SetLocalScale(engine::Vec3::One());
        float x = 0.0f;
        if (count >= 2)
            x = m_fMonObjSize * static_cast<float>(i) - m_fMonObjSize * static_cast<float>(count - 1) * 0.5f;
        if (auto* rect = icon.GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({x, 0.0f});
        else
            icon.SetLocalPosition({x, 0.0f, 0.0f});
        if (count >= 10) icon.SetLocalScale({kMonScaleMany, kMonScaleMany, kMonScaleMany});
        // The node carries the unit's real name, while the picture goes through MonListPicture, so
        // a big boss shows its normal-size face.
        entryui::SetImage(entryui::Part(icon, "m_Img_MonUnit"),
                          entryui::UnitFace(entryui::MonListPicture(names[i])));
        // Only the first icon carries the badge, even when several bosses lead the list.
        const bool boss = hasBoss && i == 0;
        entryui::SetShown(entryui::Part(icon, "m_Obj_isBoss"), boss);
        if (boss) entryui::SetText(icon, "m_Obj_isBoss/Text", TextData::Instance().StageText(96));
    }
}

void StageInfoEnterUI::SetParty() {
    const UserMain& user = UserMain::Instance();
    m_PartyList = Compacted<eUnitName, kPartySlots>(user.partyUnitInfoList());
    for (std::size_t i = 0; i < kPartySlots; ++i) {
        entryui::UnitIconObj& icon = m_partyUnitIconList[i];
        const eUnitName name = m_PartyList[i];
        const UnitData* data = name == eUnitName::NONE ? nullptr : user.get_UnitData(name);
        // A name without a unit record is logged and drawn as an empty slot, yet it stays in
        // m_PartyList. The tap handler asks the icon, not the list, so such a slot still opens the
        // army screen.
        if (!data) {
            if (name != eUnitName::NONE)
                engine::Log::Debug("StageInfoEnterUI: the party holds " + std::string(EnumName(name)) +
                                   ", which the player does not own");
            icon.Empty();
            continue;
        }
        // The picture is looked up again only when the unit changed. This works because Empty and
        // Release reset the icon's name to NONE, so a refilled slot differs and loads.
        if (icon.unitName() != name) {
            icon.Release();
            icon.set_UnitData(*data);
        }
    }
}

void StageInfoEnterUI::SetSkills() {
    const UserMain& user = UserMain::Instance();
    m_selectedSkillList = Compacted<eSkillName, kSkillSlots>(user.selectedSillInfoList());
    for (std::size_t i = 0; i < kSkillSlots; ++i) {
        entryui::SkillIconObj& icon = m_selectedSkillIconList[i];
        const eSkillName name = m_selectedSkillList[i];
        const SkillData* data = name == eSkillName::NONE ? nullptr : user.get_SkillData(name);
        // An empty skill slot hides its icon, where an empty party slot shows a placeholder
        // picture. Visibility must be set here, since neither set_SkillData nor Release changes
        // it.
        icon.SetVisible(data != nullptr);
        if (!data) {
            icon.Release();
            continue;
        }
        if (icon.skillName() != name) {
            icon.Release();
            icon.set_SkillData(*data);
        }
    }
}

// A filled slot ignores the tap. An index out of range is treated as slot 0, which keeps the array
// access in bounds.
void StageInfoEnterUI::TouchEmptyUnitSlot(int index) {
    if (index < 0 || index >= kPartySlots) index = 0;
    if (m_partyUnitIconList[static_cast<std::size_t>(index)].unitName() == eUnitName::NONE)
        TouchBtnArmyUnit(EnumToInt(eBattleSettingType::UNIT));
}

void StageInfoEnterUI::TouchEmptySkillSlot(int index) {
    if (index < 0 || index >= kSkillSlots) index = 0;
    if (m_selectedSkillIconList[static_cast<std::size_t>(index)].skillName() == eSkillName::NONE)
        TouchBtnArmyUnit(EnumToInt(eBattleSettingType::SKILL));
}

void StageInfoEnterUI::TouchBtnArmyUnit(int tab) {
    // The tab is stored before the army screen is added, so it is already in place when that
    // screen comes in.
    GameData::Instance().n_battleSettingNum = tab;
    UIManager& screens = UIManager::Instance();
    screens.Dismiss_AllUI();
    screens.addUIMenu(eUI_InfoType::ARMYUNITINFOUI);
}

void StageInfoEnterUI::TouchBtnStart() {
    UIHooks& hooks = UIHooks::Instance();
    hooks.PlaySound(eSound::Common_button);
    const std::vector<eUnitName>& party = UserMain::Instance().partyUnitInfoList();
    if (party.empty() || party.front() == eUnitName::NONE) {
        const TextData& texts = TextData::Instance();
        // The callback holds a pointer to this screen, so the screen object has to live until the
        // popup is answered. Nothing has been dismissed or loaded at this point, so any answer but
        // YES leaves the player here.
        PopupData data(PopupType::CHOICE, texts.ExText(1), texts.ExText(0),
                       [this](PopResult result, std::any parameter) { EmptyPartyResult(result, parameter); });
        data.m_YesTextName = texts.MainLobbyText(2);
        data.m_NoTextName = texts.CommonUIText(2);
        PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, std::move(data));
        return;
    }
    UIManager::Instance().Dismiss_AllUI();
    // The stage data is set and the recorder armed before the scene load is requested, so the
    // battle starts with both ready. The main state changes last; without a main control the load
    // is still requested and only a log line marks the gap.
    StageManager::Instance().InitStageData(GameData::Instance().SelectedDungeonData.stageIndex());
    ReplayRecorder::Instance().Arm();
    engine::SceneManager::Instance().LoadScene(BattleScene::kSceneName);
    if (hooks.mainControl)
        hooks.mainControl->set_State(eMainState::GAME);
    else
        engine::Log::Debug("StageInfoEnterUI: no main state machine to start the battle");
}

void StageInfoEnterUI::EmptyPartyResult(PopResult result, const std::any&) {
    if (result == PopResult::YES) TouchBtnArmyUnit(EnumToInt(eBattleSettingType::UNIT));
}

void StageInfoEnterUI::TouchBtnClose() {
    UIManager::Instance().TouchDeviceBackBtn();
}
