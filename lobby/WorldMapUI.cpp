/*
 * Builds and runs the world map page from the stage tables, the player's record and the shared
 * GameData. BringIn clears m_bUIInit and calls BuildPage, which settles the difficulty and world,
 * fills the stage buttons and picks a selection; the arrows and difficulty buttons follow, because
 * BuildPage can change both. Stage and difficulty buttons report back through callbacks that
 * capture the screen, and the lock they obey is the visible state of their lock node. WorldUIData
 * holds the shown world and SelectedDungeonData the chosen stage, so paging and choosing change
 * those first and redraw from them.
 */
#include "lobby/WorldMapUI.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/StageData.h"
#include "data/StageTableData.h"
#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "data/UnlockTableData.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TemplateLoader.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyBars.h"
#include "lobby/WorldMapData.h"
#include "progress/UserMain.h"
#include "shell/ui/StaticUtils.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

constexpr float kPressScale = 0.08f;
constexpr int kPageStages = 12;
constexpr int kStartFontSize = 38;
constexpr engine::Vec2 kStageSize{102.0f, 120.0f};
constexpr engine::Vec2 kSelectedSize{128.0f, 141.0f};
// The face sheet's sprites are one unit square; the marker draws them at this size.
constexpr engine::Vec2 kUnlockIconSize{46.0f, 46.0f};

// A missing node gives an empty reference instead of an error, so code that uses the parts must
// test Get() for null.
template <class T>
engine::ComponentRef<T> PartOf(engine::Node& root, std::string_view name) {
    engine::Node* node = root.FindDeep(name);
    return node ? node->GetComponent<T>() : nullptr;
}

void SetShown(const engine::NodeHandle& handle, bool shown) {
    if (engine::Node* node = handle.Get(); node && node->ActiveSelf() != shown) node->SetActive(shown);
}

// A missing node counts as hidden. Locked() is built on this, so a button without a lock node is
// never locked.
bool Shown(const engine::NodeHandle& handle) {
    const engine::Node* node = handle.Get();
    return node && node->ActiveSelf();
}

void SetText(const engine::ComponentRef<engine::Text>& text, std::string value) {
    if (auto* t = text.Get(); t && t->GetText() != value) t->SetText(std::move(value));
}

void Play(eSound sound) {
    UIHooks::Instance().PlaySound(sound);
}

// The press feedback, the click and the handler of one control.
int BindPress(engine::Node& root, std::string_view handler, std::function<void()> onClick,
              std::function<bool()> pressable = {}) {
    // A click reaches the handler even when pressable says no, so that a locked button can answer
    // with its refusal sound; only the size change on press and release is held back.
    return engine::Button::Bind(root, handler, [onClick, pressable](engine::Button& button, int press) {
        if (press == engine::Button::kClick) {
            onClick();
            return;
        }
        if (pressable && !pressable()) return;
        StaticUtils::ButtonSizeChange(button.Owner(), kPressScale, press == engine::Button::kPressDown);
    });
}

eDungeonType Next(eDungeonType type) {
    return type == eDungeonType::NORMAL ? eDungeonType::HARD : eDungeonType::HELL;
}

}  // namespace

// ---- StageObj ----

void StageObj::Awake() {
    engine::Node& root = Owner();
    rTrans = engine::NodeHandle(root);
    m_pLockObj = engine::NodeHandle(root.FindDeep("m_pLockObj"));
    m_Txt_StageNum = PartOf<engine::Text>(root, "m_Txt_StageNum");
    for (std::size_t k = 0; k < m_Imgs_Star.size(); ++k)
        m_Imgs_Star[k] = engine::NodeHandle(root.FindDeep("Star" + std::to_string(k)));
    m_Obj_UnlockItem = engine::NodeHandle(root.FindDeep("m_Obj_UnlockItem"));
    m_Img_UnlockIcon = PartOf<engine::Image>(root, "m_Img_UnlockIcon");
    m_tUnlockText = PartOf<engine::Text>(root, "m_tUnlockText");
    m_Img_Button = root.GetComponent<engine::Image>();
    BindPress(
        root, "TouchBtnEnter", [this] { TouchBtnEnter(); }, [this] { return !Locked(); });
}

// Points the button at a stage. It must run before setUnlockData and refreshListItem, which both
// work from m_nStageIndex.
void StageObj::setStageData(std::int32_t stageIndex, std::int32_t worldNum,
                            std::function<void(std::int32_t)> callback) {
    // The marker is cleared before the early return, because a reused button may show a stage
    // whose unlock has been earned since; setUnlockData puts it back if it is still due.
    SetShown(m_Obj_UnlockItem, false);
    m_pUnlockTable = nullptr;
    // For the same stage with a record already found, the label and callback of the earlier call
    // stay and the new callback is dropped. A stage without a record is looked up again.
    if (stageIndex == m_nStageIndex && m_pStageTable) return;
    m_nStageIndex = stageIndex;
    m_pStageTable = TableDataManager::Instance().get_StageTableData(stageIndex);
    // Numbers run on across worlds: stage 3 of world 2 reads 3 + (2 - 1) * 12 = 15.
    if (m_pStageTable && m_pStageTable->m_StageData)
        SetText(m_Txt_StageNum,
                std::to_string(m_pStageTable->m_StageData->stageNum() + (worldNum - 1) * kPageStages));
    m_StageClickDel = std::move(callback);
}

// Shows what the stage unlocks, unless the player already has it. Each early return leaves the
// marker hidden, as setStageData left it.
void StageObj::setUnlockData(const UnlockTableData* record) {
    if (!record || record->m_nStageIndex != m_nStageIndex) return;
    const UserMain& user = UserMain::Instance();
    const eBattleSettingType kind = record->m_eBattleSettingType;
    std::shared_ptr<const engine::Sprite> icon;
    if (kind == eBattleSettingType::UNIT) {
        // A name that matches no enum value skips the ownership test, so its marker is still
        // shown.
        const auto unit = EnumFromName<eUnitName>(record->m_sName);
        if (unit && user.getUnlockUnit(*unit)) return;
        icon = engine::SpriteSheetCache::Instance().FindSprite(TextData::MultiSpriteUnitFacePath,
                                                               record->m_sName);
    } else if (kind == eBattleSettingType::SKILL) {
        const auto skill = EnumFromName<eSkillName>(record->m_sName);
        if (skill && user.getUnlockSkill(*skill)) return;
        icon = engine::SpriteSheetCache::Instance().FindSprite(TextData::MultiSpriteUiBattlePath,
                                                               record->m_sName);
    }
    m_pUnlockTable = record;
    SetShown(m_Obj_UnlockItem, true);
    SetText(m_tUnlockText, TextData::Instance().StageText(8));
    if (auto* image = m_Img_UnlockIcon.Get(); image && icon) {
        image->SetSprite(icon);
        image->Rect().SetSizeDelta(kUnlockIconSize);
    }
}

bool StageObj::refreshListItem(eDungeonType type, std::int32_t last) {
    const int stars = UserMain::Instance().get_StageStarNum(type, m_nStageIndex);
    for (std::size_t k = 0; k < m_Imgs_Star.size(); ++k)
        SetShown(m_Imgs_Star[k], static_cast<int>(k) < stars);
    // The stage equal to last stays open: with last at 15, stage 15 is open, 16 is locked, and
    // only stages below 15 make the method return true.
    SetShown(m_pLockObj, m_nStageIndex > last);
    return m_nStageIndex < last;
}

bool StageObj::Locked() const {
    return Shown(m_pLockObj);
}

void StageObj::SetHighlight(bool selected) {
    engine::Image* image = m_Img_Button.Get();
    if (!image) return;
    image->SetSprite(
        engine::SpriteSheetCache::Instance().FindSprite(kLobbyUiSheet, selected ? "BG_14" : "BG_1"));
    image->Rect().SetSizeDelta(selected ? kSelectedSize : kStageSize);
}

void StageObj::TouchBtnEnter() {
    if (!m_StageClickDel || Locked()) {
        Play(eSound::Common_button_cannot);
        return;
    }
    // The callback stores the selection in GameData before the stage screen is added, so the
    // choice is already in place when that screen opens.
    m_StageClickDel(m_nStageIndex);
    UIManager& ui = UIManager::Instance();
    ui.Dismiss_AllUI();
    ui.addUIMenu(eUI_InfoType::STAGEINFOENTER);
    Play(eSound::Common_button);
}

void StageObj::OnButtonDown() {
    if (!Locked()) StaticUtils::ButtonSizeChange(Owner(), kPressScale, true);
}

void StageObj::OnButtonUp() {
    if (!Locked()) StaticUtils::ButtonSizeChange(Owner(), kPressScale, false);
}

// ---- DifficultyObj ----

void DifficultyObj::Awake() {
    engine::Node& root = Owner();
    m_pLockObj = engine::NodeHandle(root.FindDeep("m_pLockObj"));
    m_pChkObj = engine::NodeHandle(root.FindDeep("m_pChkObj"));
    m_tDifficulty = PartOf<engine::Text>(root, "m_tDifficulty");
    BindPress(
        root, "TouchBtnSelect", [this] { TouchBtnSelect(); }, [this] { return !Locked(); });
}

void DifficultyObj::setDungeonData(eDungeonType type, std::function<void(eDungeonType)> callback) {
    m_eDungeonType = type;
    m_pDifficultEventDel = std::move(callback);
    const int entry = type == eDungeonType::HARD ? 3 : type == eDungeonType::HELL ? 4 : 2;
    SetText(m_tDifficulty, TextData::Instance().StageText(entry));
}

void DifficultyObj::SetLocked(bool locked) {
    SetShown(m_pLockObj, locked);
}

void DifficultyObj::SetChecked(bool checked) {
    SetShown(m_pChkObj, checked);
}

bool DifficultyObj::Locked() const {
    return Shown(m_pLockObj);
}

void DifficultyObj::TouchBtnSelect() {
    if (Locked()) {
        Play(eSound::Common_button_cannot);
        return;
    }
    if (m_pDifficultEventDel) m_pDifficultEventDel(m_eDungeonType);
    Play(eSound::Common_select);
}

// ---- WorldMapUI ----

void WorldMapUI::Awake() {
    UIBase::Awake();
    engine::Node& root = Owner();
    m_stageListTr = engine::NodeHandle(root.FindDeep("Stages"));
    m_Txt_Title = PartOf<engine::Text>(root, "m_Txt_Title");
    m_tStart = PartOf<engine::Text>(root, "m_tStart");
    m_tDifficulty = PartOf<engine::Text>(root, "m_tDifficulty");
    m_Btn_Left = engine::NodeHandle(root.FindDeep("TouchBtnLeft"));
    m_Btn_Right = engine::NodeHandle(root.FindDeep("TouchBtnRight"));
    m_imgWorldBg = PartOf<engine::Image>(root, "m_imgWorldBg");
    // The order must match the difficulty values, because SetDifficultyButtons turns slot k into
    // eDungeonType k + 1.
    const char* names[] = {"NORMAL", "HARD", "HELL"};
    for (std::size_t k = 0; k < m_diffiObjList.size(); ++k)
        if (engine::Node* node = root.FindDeep(names[k])) {
            // A component already on the node is reused; otherwise one is added. A missing node
            // leaves its slot empty, and later loops skip it.
            auto* obj = node->GetComponent<DifficultyObj>();
            m_diffiObjList[k] = obj ? obj : &node->AddComponent<DifficultyObj>();
        }
    BindButton("OnButtonPlay", [this] { OnButtonPlay(); });
    BindButton("OnButtonClose", [this] { OnButtonClose(); });
    BindButton("TouchBtnLeft", [this] { TouchBtnLeft(); });
    BindButton("TouchBtnRight", [this] { TouchBtnRight(); });
}

int WorldMapUI::ShownWorld() const {
    const auto& data = GameData::Instance().WorldUIData;
    return data ? data->m_nWorldNum : 1;
}

void WorldMapUI::OnEnable() {
    LobbyBars::CoverScenery(true);
}

void WorldMapUI::OnDisable() {
    LobbyBars::CoverScenery(false);
}

void WorldMapUI::BringIn() {
    UIBase::BringIn();
    // The screen's own backdrop hides everything behind it; the shared one is not drawn under it.
    UIManager::Instance().hide_BackUI(true);
    // Cleared so that BuildPage may choose the world once for this opening. BuildPage has to come
    // before the other two calls, which read the world and difficulty it settles on.
    m_bUIInit = false;
    BuildPage();
    SetArrows();
    SetDifficultyButtons();
}

// Redraws the page from GameData in three steps: settle the difficulty and world, make or reuse
// the stage buttons, then fill them and select a stage. While m_bUIInit is set the world is taken
// as it stands, so paging and difficulty changes are not overridden.
void WorldMapUI::BuildPage() {
    GameData& game = GameData::Instance();
    if (!game.WorldUIData) game.WorldUIData = std::make_shared<WorldUIData>(eDungeonType::NORMAL, 1);
    const TableDataManager& tables = TableDataManager::Instance();
    UserMain& user = UserMain::Instance();
    m_dungeonType = game.WorldUIData->m_eDungeonType;
    const std::int32_t pre = user.getPreStageIndex(m_dungeonType);
    m_pUnlockTableData = &tables.get_UnlockTableDataList(m_dungeonType);
    stageIndexList = tables.get_WorldStageList(game.WorldUIData->m_nWorldNum);

    // A remembered stage wins on opening: the map goes to that stage's world. Replacing the whole
    // WorldUIData also resets its stage number and marked stage to their defaults.
    if (pre != 0 && !m_bUIInit) {
        game.WorldUIData = std::make_shared<WorldUIData>(m_dungeonType, StageData(pre).worldNum());
        stageIndexList = tables.get_WorldStageList(game.WorldUIData->m_nWorldNum);
    } else if (!m_bUIInit && !stageIndexList.empty() &&
               user.get_StageStarNum(m_dungeonType, stageIndexList.back()) > 0) {
        // The shown world is cleared: the map moves on to the next one.
        const int world = game.WorldUIData->m_nWorldNum + 1;
        // When the last world of NORMAL or HARD is cleared, the map goes to world 1 of the next
        // difficulty. In the last world of HELL neither branch applies and the page stays where it
        // is.
        if (world <= DefineClass::MAX_WORLDNUM) {
            game.WorldUIData->m_nWorldNum = world;
        } else if (m_dungeonType != eDungeonType::HELL) {
            m_dungeonType = Next(m_dungeonType);
            game.WorldUIData = std::make_shared<WorldUIData>(m_dungeonType, 1);
            m_pUnlockTableData = &tables.get_UnlockTableDataList(m_dungeonType);
        }
        stageIndexList = tables.get_WorldStageList(game.WorldUIData->m_nWorldNum);
    }
    m_bUIInit = true;
    const int world = game.WorldUIData->m_nWorldNum;
    const TextData& text = TextData::Instance();
    SetText(m_Txt_Title, TextData::Format(text.StageText(0), world));
    SetText(m_tStart, text.StageText(6));
    if (auto* start = m_tStart.Get()) start->SetFontSize(kStartFontSize);
    SetText(m_tDifficulty, text.StageText(1));
    if (auto* backdrop = m_imgWorldBg.Get())
        // Each world's own mood: the far picture of its battlefield.
        backdrop->SetSprite(engine::SpriteSheetCache::Instance().FindSprite(
            "MultipleSprite/BattleBg/BattleBgWorld_" +
                std::to_string(std::clamp(world, 1, DefineClass::MAX_WORLDNUM)),
            "far"));

    // Drops references whose button is gone, so that the loops below can use Get() without a test.
    std::erase_if(m_stageObjList, [](const engine::ComponentRef<StageObj>& s) { return !s.Get(); });
    // Buttons are kept from page to page as long as there are twelve and the world lists twelve
    // stages; any other count destroys them and makes one per listed stage.
    if (m_stageObjList.size() != kPageStages || m_stageObjList.size() != stageIndexList.size()) {
        for (const auto& old : m_stageObjList) old.Get()->Owner().Destroy();
        m_stageObjList.clear();
        engine::Node* parent = m_stageListTr.Get();
        if (parent && engine::TemplateLoader::Instance().Exists(kStageObjPath)) {
            for (std::size_t i = 0; i < stageIndexList.size(); ++i) {
                engine::Node& node = engine::TemplateLoader::Instance().Instantiate(kStageObjPath, *parent);
                char name[32];
                std::snprintf(name, sizeof name, "Stage%02zu", i + 1);
                node.SetName(name);
                node.SetLocalScale(engine::Vec3::One());
                // Four columns centred on 0: with a width of 112, x runs -168, -56, 56, 168. The
                // integer division i / 4 gives the row, so twelve stages get y values of 118, 0
                // and -118.
                const float x = m_iconSize_w * static_cast<float>(i % 4) - 1.5f * m_iconSize_w;
                const float y = m_iconSize_h - m_iconSize_h * static_cast<float>(i / 4);
                if (auto* rect = node.GetComponent<engine::RectTransform>())
                    rect->SetAnchoredPosition({x, y});
                else
                    node.SetLocalPosition({x, y, 0.0f});
                auto* obj = node.GetComponent<StageObj>();
                m_stageObjList.emplace_back(obj ? obj : &node.AddComponent<StageObj>());
            }
        }
    }
    const std::int32_t last = user.get_NowStage(m_dungeonType).stageIndex();
    for (std::size_t i = 0; i < m_stageObjList.size() && i < stageIndexList.size(); ++i) {
        StageObj* obj = m_stageObjList[i].Get();
        obj->setStageData(stageIndexList[i], world, [this](std::int32_t index) { SelectStageEvent(index); });
        // Only the first record for the stage is tried. If its unlock is already owned, no later
        // record for the same stage is shown.
        for (const UnlockTableData* unlock : *m_pUnlockTableData)
            if (unlock && unlock->m_nStageIndex == stageIndexList[i]) {
                obj->setUnlockData(unlock);
                break;
            }
        obj->refreshListItem(m_dungeonType, last);
    }
    // The selection may lie on another page: after paging, a remembered stage stays selected and
    // no button here is highlighted.
    SelectStageEvent(pre != 0 ? pre : last);
}

void WorldMapUI::SetArrows() {
    const int world = ShownWorld();
    SetShown(m_Btn_Right, world != DefineClass::MAX_WORLDNUM);
    SetShown(m_Btn_Left, world != 1);
}

void WorldMapUI::SetDifficultyButtons() {
    const UserMain& user = UserMain::Instance();
    const std::vector<std::int32_t> lastWorld =
        TableDataManager::Instance().get_WorldStageList(DefineClass::MAX_WORLDNUM);
    for (std::size_t k = 0; k < m_diffiObjList.size(); ++k) {
        DifficultyObj* obj = m_diffiObjList[k].Get();
        if (!obj) continue;
        // Slot 1 becomes value 2, HARD, and is opened by a star earned under value 1, NORMAL; slot
        // 0 is open without a test.
        const auto type = static_cast<eDungeonType>(k + 1);
        obj->setDungeonData(type, [this](eDungeonType chosen) { SelectDiffEvent(chosen); });
        // A difficulty opens once the last stage of the last world has a star in the one before it.
        const bool open = k == 0 || (!lastWorld.empty() && user.get_StageStarNum(static_cast<eDungeonType>(k),
                                                                                 lastWorld.back()) > 0);
        obj->SetLocked(!open);
        obj->SetChecked(type == m_dungeonType);
    }
}

void WorldMapUI::SelectStageEvent(std::int32_t stageIndex) {
    UserMain& user = UserMain::Instance();
    // Only a stage up to the player's own stage index is remembered; one past it stores 0, which
    // BuildPage reads as nothing remembered. The selection below is set either way.
    user.setPreStageIndex(m_dungeonType, stageIndex <= user.getStageIndex(m_dungeonType) ? stageIndex : 0);
    GameData::Instance().SelectedDungeonData.set_Dungeon(m_dungeonType, stageIndex);
    UpdateHighlight();
}

void WorldMapUI::UpdateHighlight() {
    const std::int32_t selected = GameData::Instance().SelectedDungeonData.stageIndex();
    for (const auto& ref : m_stageObjList)
        if (StageObj* obj = ref.Get()) obj->SetHighlight(obj->m_nStageIndex == selected);
}

void WorldMapUI::SelectDiffEvent(eDungeonType type) {
    if (type == m_dungeonType) return;
    m_dungeonType = type;
    m_pUnlockTableData = &TableDataManager::Instance().get_UnlockTableDataList(type);
    GameData& game = GameData::Instance();
    // ShownWorld() reads the old object before the new one is assigned, so the world stays while
    // the difficulty changes. This must precede BuildPage, which takes the difficulty back from
    // WorldUIData.
    game.WorldUIData = std::make_shared<WorldUIData>(type, ShownWorld());
    game.SelectedDungeonData = SelectDungeonData();
    game.SelectedDungeonData.set_Dungeon(type, UserMain::Instance().get_NowStage(type).stageIndex());
    // Only the check marks are updated. When a difficulty button made this call, setDungeonData
    // here would replace the very callback that is running.
    for (const auto& ref : m_diffiObjList)
        if (DifficultyObj* obj = ref.Get()) obj->SetChecked(obj->m_eDungeonType == type);
    BuildPage();
}

void WorldMapUI::TouchBtnLeft() {
    // Changes the shared object in place, so BuildPage and SetArrows see the new world at once. At
    // world 1 the page stays and just the sound plays.
    if (auto& data = GameData::Instance().WorldUIData; data && data->m_nWorldNum > 1) {
        --data->m_nWorldNum;
        BuildPage();
        SetArrows();
        SetDifficultyButtons();
    }
    Play(eSound::Stage_pagemove);
}

void WorldMapUI::TouchBtnRight() {
    // Held to the last story world: the endless world has no stage page.
    if (auto& data = GameData::Instance().WorldUIData;
        data && data->m_nWorldNum < DefineClass::MAX_WORLDNUM) {
        ++data->m_nWorldNum;
        BuildPage();
        SetArrows();
        SetDifficultyButtons();
    }
    Play(eSound::Stage_pagemove);
}

void WorldMapUI::OnButtonPlay() {
    // The stage comes from the stored selection, not from the buttons on show, so after paging it
    // may belong to another world. With an index of 0 or less nothing opens and no sound plays.
    const std::int32_t index = GameData::Instance().SelectedDungeonData.stageIndex();
    engine::Log::Info("world map: play stage " + std::to_string(index));
    if (index <= 0) return;
    UIManager& ui = UIManager::Instance();
    ui.Dismiss_AllUI();
    ui.addUIMenu(eUI_InfoType::STAGEINFOENTER);
    Play(eSound::Common_button);
}

void WorldMapUI::OnButtonClose() {
    Play(eSound::Common_button);
    UIManager& ui = UIManager::Instance();
    ui.release_UI();
    ui.BringIn_UI();
}
