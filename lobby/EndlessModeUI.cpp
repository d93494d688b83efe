/*
 * Runs the endless mode screen, where a difficulty is picked and a run is started. Awake finds the
 * widgets by node name, and BringIn fills the fixed labels once before drawing the rest.
 * m_dungeonType is the shared state: the score, the gate picture, the unlock marker and the
 * checked button all follow from it. A tap on a difficulty goes through SelectDiffEvent, which
 * changes it and redraws, while TouchBtnPlay copies it into GameData for the next screen.
 */
#include "lobby/EndlessModeUI.h"

#include <algorithm>
#include <memory>
#include <string>

#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "data/UnlockTableData.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyBars.h"
#include "lobby/LobbyBg.h"
#include "lobby/WorldMapData.h"
#include "lobby/WorldMapUI.h"
#include "progress/UserMain.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

constexpr engine::Vec2 kUnlockIconSize{56.0f, 56.0f};

// A node or component that is not found gives an empty reference, so users of the result have to
// test it before use.
template <class T>
engine::ComponentRef<T> PartOf(engine::Node& root, std::string_view name) {
    engine::Node* node = root.FindDeep(name);
    return node ? node->GetComponent<T>() : nullptr;
}

// Leaves the widget alone when the text is already right, so repeated refreshes do not set it
// again.
void SetText(const engine::ComponentRef<engine::Text>& text, std::string value) {
    if (auto* t = text.Get(); t && t->GetText() != value) t->SetText(std::move(value));
}

}  // namespace

void EndlessModeUI::Awake() {
    UIBase::Awake();
    engine::Node& root = Owner();
    m_tTitle = PartOf<engine::Text>(root, "m_tTitle");
    m_tStart = PartOf<engine::Text>(root, "m_tStart");
    m_tDifficulty = PartOf<engine::Text>(root, "m_tDifficulty");
    m_tMonsterGate = PartOf<engine::Text>(root, "m_tMonsterGate");
    m_tBestScoreText = PartOf<engine::Text>(root, "m_tBestScoreText");
    m_tBestScore = PartOf<engine::Text>(root, "m_tBestScore");
    m_iBaseImg = PartOf<engine::Image>(root, "m_iBaseImg");
    m_objUnlockItem = engine::NodeHandle(root.FindDeep("m_objUnlockItem"));
    m_iUnlockIcon = PartOf<engine::Image>(root, "m_iUnlockIcon");
    m_tUnlockInfo = PartOf<engine::Text>(root, "m_tUnlockInfo");
    // The order matters: SetDifficultyButtons turns slot k into difficulty k + 1, so slot 0 must
    // be the first difficulty.
    const char* names[] = {"NORMAL", "HARD", "HELL"};
    for (std::size_t k = 0; k < m_diffiObjList.size(); ++k)
        if (engine::Node* node = root.FindDeep(names[k])) {
            auto* obj = node->GetComponent<DifficultyObj>();
            // The layout may hold a bare node; it then gets its DifficultyObj here, so a slot
            // stays empty only when the node itself is absent.
            m_diffiObjList[k] = obj ? obj : &node->AddComponent<DifficultyObj>();
        }
    BindButton("TouchBtnPlay", [this] { TouchBtnPlay(); });
    BindButton("TouchBtnClose", [this] { TouchBtnClose(); });
}

// Paired with OnDisable, so the cover lasts as long as the screen is enabled.
void EndlessModeUI::OnEnable() {
    LobbyBars::CoverScenery(true);
}

void EndlessModeUI::OnDisable() {
    LobbyBars::CoverScenery(false);
}

void EndlessModeUI::BringIn() {
    UIBase::BringIn();
    // The screen's own backdrop hides everything behind it; the shared one is not drawn under it.
    UIManager::Instance().hide_BackUI(true);
    // Only the first showing reads the player's current endless difficulty; later ones keep what
    // was last picked on this screen.
    if (!m_bInit) {
        m_bInit = true;
        const TextData& text = TextData::Instance();
        SetText(m_tTitle, text.MainLobbyText(5));
        SetText(m_tMonsterGate, text.StageText(5));
        SetText(m_tBestScoreText, text.StageText(7));
        SetText(m_tStart, text.StageText(6));
        SetText(m_tDifficulty, text.StageText(1));
        m_dungeonType = UserMain::Instance().get_NowEndlessDungeon();
    }
    RefreshPage();
    SetDifficultyButtons();
}

void EndlessModeUI::SetDifficultyButtons() {
    const UserMain& user = UserMain::Instance();
    for (std::size_t k = 0; k < m_diffiObjList.size(); ++k) {
        DifficultyObj* obj = m_diffiObjList[k].Get();
        if (!obj) continue;
        // Slots count from 0 and difficulties from 1, so slot 2 stands for value 3.
        const auto type = static_cast<eDungeonType>(k + 1);
        obj->setDungeonData(type, [this](eDungeonType chosen) { SelectDiffEvent(chosen); });
        // A difficulty stays locked until the stage at MAX_STAGE_IDX has at least one star in that
        // same difficulty.
        obj->SetLocked(user.get_StageStarNum(type, DefineClass::MAX_STAGE_IDX) <= 0);
        obj->SetChecked(type == m_dungeonType);
    }
}

void EndlessModeUI::RefreshPage() {
    const UserMain& user = UserMain::Instance();
    // A negative best score is shown as 0.
    SetText(m_tBestScore, std::to_string(std::max(0, user.get_BestScore(m_dungeonType))));
    // The enemy gate of the run: the endless fortress of that difficulty.
    if (auto* base = m_iBaseImg.Get()) {
        // The clamp keeps the sprite name within 1 to 3 even if no real difficulty is set.
        const int level = std::clamp(EnumToInt(m_dungeonType), 1, 3);
        base->SetSprite(engine::SpriteSheetCache::Instance().FindSprite(
            LobbyBg::kBaseSheet, "CastleEnemyInfinite_" + std::to_string(level)));
    }
    // Hidden first, so that each early return below leaves no marker: no table entry, an unknown
    // name, something already unlocked, or a kind that is neither skill nor unit. Only the last
    // line shows it again.
    if (engine::Node* marker = m_objUnlockItem.Get()) marker->SetActive(false);
    const UnlockTableData* unlock =
        TableDataManager::Instance().get_UnlockTableData(m_dungeonType, DefineClass::ENDLESS_STAGE_IDX);
    if (!unlock) return;
    std::shared_ptr<const engine::Sprite> icon;
    if (unlock->m_eBattleSettingType == eBattleSettingType::SKILL) {
        // The name in the table serves twice: it is turned into the enum value for the unlock
        // check and is also the sprite's name in the sheet.
        const auto skill = EnumFromName<eSkillName>(unlock->m_sName);
        if (!skill || user.getUnlockSkill(*skill)) return;
        icon = engine::SpriteSheetCache::Instance().FindSprite(TextData::MultiSpriteUiBattlePath,
                                                               unlock->m_sName);
    } else if (unlock->m_eBattleSettingType == eBattleSettingType::UNIT) {
        const auto unit = EnumFromName<eUnitName>(unlock->m_sName);
        if (!unit || user.getUnlockUnit(*unit)) return;
        icon = engine::SpriteSheetCache::Instance().FindSprite(TextData::MultiSpriteUnitFacePath,
                                                               unlock->m_sName);
    } else {
        return;
    }
    if (auto* image = m_iUnlockIcon.Get(); image && icon) {
        image->SetSprite(icon);
        // Skill and unit icons come from different sheets, so both are brought to the same size.
        image->Rect().SetSizeDelta(kUnlockIconSize);
    }
    const TextData& text = TextData::Instance();
    // The newline is part of the score argument, which puts the number on a line of its own.
    SetText(m_tUnlockInfo, TextData::Format(TextData::StatInfoText[13], text.StageText(8),
                                            "\n" + std::to_string(unlock->m_nEndlessScore)));
    if (engine::Node* marker = m_objUnlockItem.Get()) marker->SetActive(true);
}

// The new type has to be stored before RefreshPage, which reads it. Locks do not depend on the
// choice, so only the check marks are updated, by comparing each button's own type.
void EndlessModeUI::SelectDiffEvent(eDungeonType type) {
    if (type == m_dungeonType) return;
    m_dungeonType = type;
    for (const auto& ref : m_diffiObjList)
        if (DifficultyObj* obj = ref.Get()) obj->SetChecked(obj->m_eDungeonType == type);
    RefreshPage();
}

void EndlessModeUI::TouchBtnPlay() {
    GameData& game = GameData::Instance();
    game.WorldUIData = std::make_shared<WorldUIData>(m_dungeonType, DefineClass::ENDLESS_WORLD_NUM);
    // Starts from an empty selection so nothing from an earlier stage choice is carried over. If
    // set_Dungeon then leaves no valid stage index, the method stops and this screen stays up,
    // without a sound.
    game.SelectedDungeonData = SelectDungeonData();
    game.SelectedDungeonData.set_Dungeon(m_dungeonType, DefineClass::ENDLESS_STAGE_IDX);
    if (game.SelectedDungeonData.stageIndex() <= 0) return;
    UIManager& ui = UIManager::Instance();
    // The other screens are dismissed before the stage entry is added, since the reverse order
    // would dismiss the new one too. No member of this screen is used after this point.
    ui.Dismiss_AllUI();
    ui.addUIMenu(eUI_InfoType::STAGEINFOENTER);
    UIHooks::Instance().PlaySound(eSound::Common_button);
}

void EndlessModeUI::TouchBtnClose() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    UIManager& ui = UIManager::Instance();
    ui.release_UI();
    ui.BringIn_UI();
}
