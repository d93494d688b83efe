/*
 * Carries a battle through its states: it reads the chosen stage, builds the background, bases,
 * controls and unit pools, runs the enemy waves, then shows the result or leaves for the lobby.
 * SetBattleState stores and reports a state before running its entry action, and an entry action
 * may set a further state, as INIT ends in START. Set-up order matters, since later steps read the
 * bases, buttons and pools that earlier ones made. The enemy wave and the periodic checks are
 * routines that StepRoutines advances one step at a time, their progress kept in members. Units
 * stay in per-kind pools for reuse, while two spawn lists hold those in play.
 */
#include "battle/BattleManager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "battle/Base.h"
#include "battle/BattleCameraBgFar.h"
#include "battle/BattleCameraScroll.h"
#include "battle/BattleEventSink.h"
#include "battle/BattleHost.h"
#include "battle/BattleStart.h"
#include "battle/BattleTimer.h"
#include "battle/BattleTimerEndless.h"
#include "battle/BattleTutorial.h"
#include "battle/BtnReCharge.h"
#include "battle/BtnSkill.h"
#include "battle/BtnSummon.h"
#include "battle/EnergyGage.h"
#include "battle/GameOverUi.h"
#include "battle/HpBarUnit.h"
#include "battle/LoseUi.h"
#include "battle/ReplayRecorder.h"
#include "battle/Unit.h"
#include "battle/WinUi.h"
#include "data/BITENUM.h"
#include "data/DataError.h"
#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/StageData.h"
#include "data/TableDataManager.h"
#include "engine/backend/Application.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Template.h"
#include "engine/ui/TemplateLoader.h"
#include "progress/StageManager.h"
#include "progress/UnitData.h"
#include "progress/UserMain.h"
#include "shell/ui/SoundManager.h"
#include "shell/ui/StaticUtils.h"
#include "shell/ui/ToastMsgManager.h"

namespace {

// Set by CreationStep and cleared on destruction only while it still points at the manager going
// away, so a newer battle's manager stays registered.
BattleManager* s_instance = nullptr;

// Reports nowhere; the sink of a battle nobody watches.
BattleEventSink& NullSink() {
    // Built on first use and kept until the program ends, so its address can be held in events_
    // without anyone owning it.
    static BattleEventSink sink;
    return sink;
}

// Distance of each base from its own end of the map: on an endless map 20 wide the enemy base goes
// to x = 20 - 2.7 = 17.3.
constexpr float kBaseX = 2.7f;
constexpr float kBaseY = 2.7f;
// Each spawn line lies this much lower than the one before it, so from a base at y = 2.7 the six
// lines run from 2.7 down to 2.2.
constexpr float kSpawnLineStep = 0.1f;
// A tower stands this far from the enemy base on the allies' side.
constexpr float kTowerOffset = 3.0f;
constexpr float kEndlessMapWidth = 20.0f;
constexpr float kGroundTile = 10.24f;
constexpr float kGroundMargin = 2.0f;
constexpr float kCheckBtnDisableSeconds = 0.1f;
constexpr float kBossKnockBack = 7.0f;
constexpr float kContinueKnockBack = 8.0f;
constexpr float kTowerFallEffectSeconds = 2.2f;
// Endless spawn delays are divided by the speed, so this cap keeps them from falling below a fifth
// of their table values.
constexpr float kMaxEndlessSpawnSpeed = 5.0f;
constexpr std::int32_t kMaxEndlessLevel = 99;
constexpr float kEndlessBossDelay = 1.0f;
constexpr float kWaveToastSeconds = 3.0f;
// Only the number made at set-up; ShowHpBarUnit adds a bar when all are taken.
constexpr int kHpBarUnitPoolSize = 10;
// Room in the lists of units in play before they grow; more than any battle has in play at once.
constexpr std::size_t kUnitsInPlayReserve = 256;
constexpr std::size_t kWaveReserve = 64;
constexpr std::size_t kCollidersReserve = 512;
// Spawn positions and layer names are filled for this many lines, so a line index must stay from 0
// to 5.
constexpr std::size_t kSpawnLineCount = 6;

// Replaces the first "{0}" only, and a format without one comes back unchanged: "bg{0}" with "5"
// gives "bg5".
std::string WithArg(std::string_view format, std::string_view arg) {
    std::string text(format);
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, arg);
    return text;
}

std::string WithArg(std::string_view format, std::int32_t arg) {
    return WithArg(format, std::to_string(arg));
}

// Rests on the order of eUnitName: any kind whose value is at or above CANNONTOWER counts as a
// tower, so new monster kinds must be placed below it.
bool IsTowerKind(eUnitName name) {
    return EnumToInt(name) >= EnumToInt(eUnitName::CANNONTOWER);
}

// Horizontal insets of a bar stretched across its parent, its vertical ones kept.
void SetHorizontalOffsets(engine::Node* node, float left, float right) {
    if (!node) return;
    auto* rect = node->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Vec2 size = rect->SizeDelta();
    const engine::Vec2 pivot = rect->Pivot();
    const engine::Vec2 position = rect->AnchoredPosition();
    // With left 50 and right -50 the width is -50 - 50 = -100, which makes a bar anchored to both
    // sides of its parent 100 narrower than the parent.
    const float width = right - left;
    rect->SetSizeDelta({width, size.y});
    // The anchored position places the pivot, not the left edge: left 50, width -100 and pivot 0.5
    // give 50 - 50 = 0, so equal insets keep the bar centred.
    rect->SetAnchoredPosition({left + width * pivot.x, position.y});
}

// The enemy base calls boss i at bossSpawnPerHp[i] % of its hit points with level bossLevel[i]. A boss
// due at full hit points would be called while the battle is still being built, before any enemy pool
// exists, and be lost; a negative share is never reached.
void CheckStageBosses(const StageTableData& row) {
    // The texts are made only for a row that fails: endless phases check their rows while in play.
    auto fail = [&row](const char* key, const std::string& reason) {
        throw DataError(
            DataError::Where{
                "JsonData/StageTableData", {}, "StageIndex " + std::to_string(row.m_nStageIndex), key},
            reason);
    };
    auto bosses = [&row] { return std::to_string(row.m_eBoss.size()) + " bosses in \"Boss\""; };
    // Boss i is paired with entry i of both other lists, so unequal lengths would leave a boss
    // without a level or a threshold.
    if (row.m_nBossLv.size() != row.m_eBoss.size())
        fail("BossLv", std::to_string(row.m_nBossLv.size()) + " levels for " + bosses());
    if (row.m_nBossSpawnPerHp.size() != row.m_eBoss.size())
        fail("BossSpawnPerHp", std::to_string(row.m_nBossSpawnPerHp.size()) + " thresholds for " + bosses());
    for (std::size_t i = 0; i < row.m_nBossSpawnPerHp.size(); ++i) {
        const std::int32_t percent = row.m_nBossSpawnPerHp[i];
        if (percent < 0 || percent >= 100)
            fail("BossSpawnPerHp", "item " + std::to_string(i) + " is " + std::to_string(percent) +
                                       ", not a percentage from 0 to 99");
    }
}

// The wave routines read entry i of all three arrays; a row whose arrays differ in length would have
// them read past the end of the shorter ones.
void CheckWaveRow(const WaveTableData& row) {
    // Builds the message from the count, the words and the number of enemies, for example: 2
    // levels for 3 enemies in "MonName".
    auto fail = [&row](const char* key, std::size_t count, const char* what) {
        throw DataError(
            DataError::Where{
                "JsonData/WaveTableData", {}, "WaveIndex " + std::to_string(row.m_nWaveIndex), key},
            std::to_string(count) + what + std::to_string(row.m_eMonName.size()) + " enemies in \"MonName\"");
    };
    if (row.m_nMonLev.size() != row.m_eMonName.size()) fail("MonLev", row.m_nMonLev.size(), " levels for ");
    if (row.m_fSpawnDelay.size() != row.m_eMonName.size())
        fail("SpawnDelay", row.m_fSpawnDelay.size(), " delays for ");
}

// Endless mode pools every monster kind and no tower, so its phases may only bring monsters.
bool IsEndlessKind(eUnitName name) {
    // Both ends of the range are included and it rests on the enum's order. CreateEnemyPool tests
    // the same range when it chooses the kinds to pool, so the two must change together.
    const std::int32_t value = EnumToInt(name);
    return value >= EnumToInt(eUnitName::SKELETONPAWN) && value <= EnumToInt(eUnitName::UNDEADKING);
}

// One phase of an endless battle plays the wave row and the last boss of a story stage. Checked for
// every phase at set-up, so that a bad row stops the battle before it begins rather than mid-run.
void CheckEndlessPhaseStage(const TableDataManager& tables, eDungeonType difficulty, std::int32_t stage) {
    constexpr const char* who = ", which endless phases play";
    const WaveTableData& wave = tables.get_WaveTableData(difficulty, stage);
    CheckWaveRow(wave);
    for (eUnitName name : wave.m_eMonName)
        if (!IsEndlessKind(name))
            throw DataError(
                DataError::Where{
                    "JsonData/WaveTableData", {}, "WaveIndex " + std::to_string(stage), "MonName"},
                std::string(EnumName(name)) + " is not a monster kind" + who);
    const StageTableData* row = tables.get_StageTableData(stage);
    if (!row)
        throw DataError(
            DataError::Where{"JsonData/StageTableData", {}, "StageIndex " + std::to_string(stage), {}},
            std::string("no stage row") + who);
    // NONE in first place means no boss, whatever follows it. ReadSelection and
    // LoadEnemyWaveDataEndless read the row the same way.
    if (row->m_eBoss.empty() || row->m_eBoss[0] == eUnitName::NONE) return;
    CheckStageBosses(*row);
    // Only the last boss needs a pooled kind, because it is the one LoadEnemyWaveDataEndless adds
    // to the phase.
    if (!IsEndlessKind(row->m_eBoss.back()))
        throw DataError(
            DataError::Where{"JsonData/StageTableData", {}, "StageIndex " + std::to_string(stage), "Boss"},
            std::string(EnumName(row->m_eBoss.back())) + " is not a monster kind" + who);
}

}  // namespace

// Until a manager has registered itself, searches the current scene root by root and runs
// CreationStep on the first one found, which registers it so that later calls return at once.
// Returns null when the scene holds no manager, so callers must check.
BattleManager* BattleManager::Instance() {
    if (s_instance) return s_instance;
    engine::Scene& scene = engine::SceneManager::Instance().Current();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        if (BattleManager* found = scene.Root(i)->GetComponentInChildren<BattleManager>(true)) {
            found->CreationStep();
            return found;
        }
    }
    return nullptr;
}

// Covers a manager that is deleted without OnDestroy having run. The listeners capture this
// object, so they must be gone before its memory is.
BattleManager::~BattleManager() {
    if (s_instance == this) s_instance = nullptr;
    if (appPauseListener_) engine::Application::Instance().RemovePauseListener(appPauseListener_);
    if (appResizeListener_) engine::Application::Instance().RemoveResizeListener(appResizeListener_);
}

// A null sink switches reporting off rather than leaving events_ null, since the battle's own
// methods call through events_ without a check.
void BattleManager::SetEventSink(BattleEventSink* sink) {
    events_ = sink ? sink : &NullSink();
}

// Can be called before Awake or CreationStep has set events_; the silent sink answers until then.
BattleEventSink& BattleManager::Events() const {
    return events_ ? *events_ : NullSink();
}

// Prepares what lasts as long as the manager and must be there before Start reads the selection:
// registration, the routine driver, the application listeners and the reserved lists.
void BattleManager::Awake() {
    if (!events_) events_ = &NullSink();
    CreationStep();
    StartRoutineDriver(Owner().Id());
    // Pausing the application goes through RequestPause, so it opens the pause only during play.
    // Coming back does not resume the battle; that takes a separate state change.
    appPauseListener_ = engine::Application::Instance().AddPauseListener([this](bool paused) {
        if (paused) RequestPause();
    });
    // The new size in the arguments is ignored, because CreationStep asks the screen for its
    // aspect itself.
    appResizeListener_ =
        engine::Application::Instance().AddResizeListener([this](int, int) { BattleChangeResolution(); });
    // Room is taken up front so that ordinary spawning does not reallocate these lists in the
    // middle of a battle.
    listSpawnUnitAlliance.reserve(kUnitsInPlayReserve);
    listSpawnUnitEnemy.reserve(kUnitsInPlayReserve);
    listEnemyWaveData.reserve(kWaveReserve);
    for (std::size_t i = 0; i < kSpawnLineCount; ++i)
        spawnLayerNames_[i] = WithArg(sortingLayerName, static_cast<std::int32_t>(i));
    ReplayRecorder::Instance().Attach(*this);
}

void BattleManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
    if (appPauseListener_) engine::Application::Instance().RemovePauseListener(appPauseListener_);
    if (appResizeListener_) engine::Application::Instance().RemoveResizeListener(appResizeListener_);
    // Zero marks a listener as already removed, so the destructor does not remove it a second
    // time.
    appPauseListener_ = appResizeListener_ = 0;
}

// Runs the whole set-up, because ReadSelection ends by entering INIT; what Awake prepared must
// therefore be in place.
void BattleManager::Start() {
    ReadSelection();
}

// Runs from Awake, Instance, SetCanvasScaler and on each resize, so everything here must be
// harmless to repeat. One-time work belongs in Awake or behind the guard in ReadSelection.
void BattleManager::CreationStep() {
    engine::FrameClock::Instance().SetTargetFrameRate(30);
    s_instance = this;
    if (!events_) events_ = &NullSink();
    const float aspect = engine::Screen::Instance().Aspect();
    // A 16:9 screen, about 1.78, gets a match of 0.8, while a 4:3 screen, about 1.33, gets 0.
    if (canvasScaler) canvasScaler->SetMatchWidthOrHeight(aspect >= 1.6f ? 0.8f : 0.0f);
    // Only screens from 2.085 up get the side margin: 19.5:9, about 2.17, does, while 16:9 and an
    // exact 2:1 keep their bars at full width.
    resolutionType = aspect >= 2.085f ? eResolutionType::Resolution18_9 : eResolutionType::Resolution4_3;
    const float inset =
        resolutionType == eResolutionType::Resolution18_9 ? DefineClass::SCREEN_WID_MARGIN : 0.0f;
    SetHorizontalOffsets(rTrans_TopUI, inset, -inset);
    SetHorizontalOffsets(rTrans_BotUI, inset, -inset);
}

// The match value is worked out in CreationStep, so a scaler handed over later needs that step run
// again to receive it.
void BattleManager::SetCanvasScaler(engine::CanvasScaler* scaler) {
    canvasScaler = scaler;
    CreationStep();
}

// Lays the background out again on the existing sprites, which also sets mapWidth anew, and only
// then restarts the cameras.
void BattleManager::BattleChangeResolution() {
    CreationStep();
    CreateBattleBg();
    if (scBattleCameraScroll) {
        scBattleCameraScroll->StartCamera();
        if (scBgFarCamera) scBgFarCamera->StartCamera();
    }
}

// ---------------------------------------------------------------------------------------------------
// Selection and set-up

void BattleManager::ReadSelection() {
    // Guards the entire set-up: a second pass would enter INIT again and build another set of
    // bases and pools.
    if (selectionRead_) return;
    selectionRead_ = true;
    // Entering a battle takes the player's chosen speed, whatever the clock was left at before (a pause's
    // quit leaves it at 1).
    engine::FrameClock::Instance().SetTimeScale(
        GameData::Instance().DoubleSpeed ? DefineClass::DOUBLE_GAME_SPEED : DefineClass::BASE_GAME_SPEED);
    const SelectDungeonData& selection = GameData::Instance().SelectedDungeonData;
    const TableDataManager& tables = TableDataManager::Instance();
    worldNum = selection.worldNum();
    worldIndex = selection.worldIndex();
    dungonType = selection.dungeonType();
    // An endless battle has no stage of its own, so the stage, boss, tower and tutorial settings
    // are read only in the other branch.
    if (worldNum == DefineClass::ENDLESS_WORLD_NUM) {
        isEndlessMode = true;
        endlessTableData = &tables.get_EndlessDifficultyTableData(dungonType);
    } else {
        stageIndex = selection.stageIndex();
        // The stage's number within its world is the part of the index that this mask keeps.
        stageNum = stageIndex & BITENUM::STGIDX_BIT_NUM;
        const StageTableData* row = tables.get_StageTableData(stageIndex);
        if (!row)
            throw DataError(
                DataError::Where{
                    "JsonData/StageTableData", {}, "StageIndex " + std::to_string(stageIndex), {}},
                "the chosen stage has no stage row");
        // The boss lists are copied because the levels are raised below, and the table rows must
        // keep their own values for the next battle.
        bossName = row->m_eBoss;
        bossLevel = row->m_nBossLv;
        bossSpawnPerHp = row->m_nBossSpawnPerHp;
        // Makes bossName[0] readable without a size check: an empty list and a list starting with
        // NONE both mean a stage without bosses.
        if (bossName.empty()) bossName.push_back(eUnitName::NONE);
        towerName = row->m_eTower;
        const std::int32_t bonus = tables.get_DifficultyTableData(dungonType).m_nEnemyLvAdded;
        if (bossName[0] != eUnitName::NONE) {
            CheckStageBosses(*row);
            // The difficulty raises every boss by the same amount: levels 5 and 8 with a bonus of
            // 10 become 15 and 18.
            for (std::int32_t& level : bossLevel) level += bonus;
            // False means that bosses are still to come; SpawnBoss turns it true with the last
            // one. A stage without bosses leaves the member at its initial value.
            isBossSpawn = false;
        }
        if (towerName != eUnitName::NONE) towerLevel = row->m_nTowerLv + bonus;
        // The tutorial returns on every visit to the first normal stage until the player has
        // earned a star there, and objSpeed is hidden for such a battle.
        isShowTutorial = worldNum == 1 && stageNum == 1 && dungonType == eDungeonType::NORMAL &&
                         UserMain::Instance().get_StageStarNum(eDungeonType::NORMAL, stageIndex) == 0;
        if (objSpeed) objSpeed->SetActive(!isShowTutorial);
    }
    // By the time this returns the field is built, because INIT runs Init, and Init itself moves
    // on to START.
    SetBattleState(eBattleState::INIT);
}

// The steps depend on their order: the background sets mapWidth for the enemy base, the bases fix
// the spawn lines, the summon buttons name the kinds for the ally pools, and the enemy pools must
// exist before SpawnTower takes from them. Entering START comes last because, without a start
// animation, it begins play and the first wave at once.
void BattleManager::Init() {
    // Room for every collider and contact of a busy battle, so that frames never grow the buffers.
    engine::Physics2D::Instance().Reserve(kCollidersReserve, kCollidersReserve);
    CreateBattleBg();
    CreateBaseAlliance();
    CreateBaseEnemy();
    InitSpawnPos();
    InitBtnReCharge();
    InitBtnSummon();
    InitBtnSkill();
    CreateProjectilePool();
    CreateHpBarUnitPool();
    CreateEffectPool();
    CreateAllianceUnitPool();
    CreateEnemyPool();
    SpawnTower();
    if (isEndlessMode) {
        if (scBattleTimerEndless && endlessTableData) {
            const UserMain& user = UserMain::Instance();
            scBattleTimerEndless->Init(endlessTableData->m_nScorePerMob, endlessTableData->m_nScorePerBoss,
                                       user.get_BestScore(dungonType));
        }
    } else if (scBattleTimer) {
        scBattleTimer->Init();
    }
    if (scEnergyGage) scEnergyGage->Init();
    CheckBtnDisableStart();
    SetBattleState(eBattleState::START);
}

void BattleManager::CreateBattleBg() {
    if (sprBattleBgGround) {
        // The ground goes back to x = 0 first and is moved by the margin only after its sprite was
        // laid, so a layout that returns early leaves it at 0.
        engine::Vec3 position = sprBattleBgGround->Owner().LocalPosition();
        position.x = 0.0f;
        sprBattleBgGround->Owner().SetLocalPosition(position);
    }
    std::string sheet;
    if (isEndlessMode) {
        mapWidth = kEndlessMapWidth;
        sheet = WithArg(resPathBattleBg, "5");
    } else {
        const StageTableData* row = TableDataManager::Instance().get_StageTableData(stageIndex);
        if (!row) return;
        mapWidth = row->m_fStageScale;
        sheet = WithArg(resPathBattleBg, worldNum);
    }
    // Comes after mapWidth was set, because CreateBaseEnemy and InitSpawnPos need the width even
    // in a layout without background pictures.
    if (!sprBattleBgFar && !sprBattleBgGround) return;
    // Chooses the sheet that the GetMultipleSprite calls below read from, so both reads must stay
    // between this call and the reset.
    StaticUtils::SetMultipleSprite(sheet);
    if (sprBattleBgFar) sprBattleBgFar->SetSprite(StaticUtils::GetMultipleSprite("far"));
    if (sprBattleBgGround) sprBattleBgGround->SetSprite(StaticUtils::GetMultipleSprite("ground"));
    StaticUtils::ResetMultipleSprite();
    if (sprBattleBgGround) {
        sprBattleBgGround->SetDrawMode(engine::SpriteRenderer::DrawMode::Tiled);
        // One margin is added for each end: a map of 20 gives a ground length of 20 + 2 * 2 = 24,
        // and the ground is then moved back by one margin to x = -2.
        sprBattleBgGround->SetSize({kGroundTile, mapWidth + 2.0f * kGroundMargin});
        engine::Vec3 position = sprBattleBgGround->Owner().LocalPosition();
        position.x = -kGroundMargin;
        sprBattleBgGround->Owner().SetLocalPosition(position);
    }
}

// Makes the base under trBaseObjs, or under the manager's own node when the layout has none. A
// template without a base component throws, so callers may take the reference as a working base.
Base& BattleManager::MakeBase(const std::string& resPath, std::int32_t hp, engine::Vec3 pos) {
    engine::Node* parent = trBaseObjs ? trBaseObjs : &Owner();
    engine::Node& node = engine::TemplateLoader::Instance().Instantiate(resPath, *parent);
    Base* base = node.GetComponent<Base>();
    if (!base)
        throw DataError(DataError::Where{resPath, {}, {}, {}}, "a base template needs a base component");
    base->Init(hp, pos);
    return *base;
}

// The player's base level picks the row, and the row gives both the template and the hit points. A
// level without a row stops the set-up.
void BattleManager::CreateBaseAlliance() {
    const std::int32_t level = UserMain::Instance().getBaseLev();
    const BaseTableData* row = TableDataManager::Instance().get_BaseTableData(level);
    if (!row)
        throw DataError(
            DataError::Where{"JsonData/BaseTableData", {}, "BaseIndex " + std::to_string(level), {}},
            "the player's base level has no base row");
    scBaseAlliance =
        &MakeBase(WithArg(resPathBaseAlliance, row->m_nBaseIndex), row->m_nBaseHp, {kBaseX, kBaseY, 0.0f});
}

void BattleManager::CreateBaseEnemy() {
    // Mirrors the ally base from the far end of the map, so mapWidth must already be known.
    const engine::Vec3 position{mapWidth - kBaseX, kBaseY, 0.0f};
    if (isEndlessMode) {
        // An endless battle has no stage row to read: the difficulty picks the template and the
        // hit points are a fixed constant.
        scBaseEnemy =
            &MakeBase(WithArg(resPathBaseEnemyInfinite, EnumToInt(dungonType)), ENDLESS_BASE_HP, position);
        return;
    }
    const TableDataManager& tables = TableDataManager::Instance();
    const StageTableData* row = tables.get_StageTableData(stageIndex);
    // The row needs no null check, as ReadSelection has already thrown for a stage without one. A
    // stage base of 1000 on a difficulty that adds 500 gets 1500 hit points.
    const std::int32_t hp =
        row->m_nEnemyBaseHp + tables.get_DifficultyTableData(dungonType).m_nEnemyBaseHpAdded;
    scBaseEnemy = &MakeBase(WithArg(resPathBaseEnemy, row->m_nEnemyBaseLv), hp, position);
}

// ---------------------------------------------------------------------------------------------------
// State machine

void BattleManager::SetBattleState(eBattleState state) {
    // Stored and reported before the entry action, so a state set inside that action is reported
    // after its cause and is not overwritten when the action returns.
    battleState = state;
    events_->OnState(state);
    switch (state) {
        case eBattleState::INIT:
            Init();
            // Waits until Init has set mapWidth. Without a start animation the battle is already
            // in PLAY at this point.
            if (scBattleCameraScroll) scBattleCameraScroll->SetCameraMoveLimit();
            break;
        case eBattleState::START:
            SetBattleStartStateEntry();
            break;
        case eBattleState::PAUSE:
            SetPauseState();
            break;
        case eBattleState::RESUME:
            SetResumeState();
            break;
        case eBattleState::WIN:
        case eBattleState::LOSE:
        case eBattleState::GAMEOVER:
            SetBattleResultState();
            break;
        case eBattleState::CONTINUE:
            SetContinueState();
            break;
        // No entry work, because SetBattleStartState, SetResumeState and SetContinueState store
        // and report PLAY themselves, each with its own follow-up.
        case eBattleState::PLAY:
            break;
    }
}

void BattleManager::SetBattleStartStateEntry() {
    // Every start, including the one after a retry, puts ContinueJewel back to its first value;
    // SetContinueState raises it.
    GameData::Instance().ContinueJewel = DefineClass::CONTINUE_JEWEL_NUM;
    PlayBgm(isEndlessMode ? eSound::BGM_Endless : eSound::BGM_StageCh1);
    // Without a start animation play begins at once; with one, this method leaves the battle in
    // START.
    if (scBattleStart)
        scBattleStart->PlayBattleStartAni();
    else
        SetBattleStartState();
}

void BattleManager::SetBattleStartState() {
    // PLAY must be set before the wave starts: StartEnemyWave takes its first step immediately and
    // may spawn, and health bars and unit skills are ignored in any other state.
    battleState = eBattleState::PLAY;
    events_->OnState(battleState);
    StartEnemyWave();
    if (isShowTutorial) StartTutorial();
}

void BattleManager::StartTutorial() {
    if (scBattleTutorial) scBattleTutorial->StartTutorial();
}

void BattleManager::StopTutorial() {
    if (scBattleTutorial) scBattleTutorial->StopTutorial();
}

// Only a running battle can be paused. Since SetResumeState goes to PLAY without looking back,
// pausing a result or the start sequence would let a resume bring the wrong state.
void BattleManager::RequestPause() {
    if (battleState == eBattleState::PLAY) SetBattleState(eBattleState::PAUSE);
}

void BattleManager::SetPauseState() {
    engine::FrameClock::Instance().SetTimeScale(0.0f);
    if (trPanelPause) trPanelPause->SetActive(true);
}

void BattleManager::SetResumeState() {
    // The speed is read again instead of being remembered from before the pause, so a change of
    // DoubleSpeed made meanwhile takes effect.
    engine::FrameClock::Instance().SetTimeScale(
        GameData::Instance().DoubleSpeed ? DefineClass::DOUBLE_GAME_SPEED : DefineClass::BASE_GAME_SPEED);
    if (trPanelPause) trPanelPause->SetActive(false);
    battleState = eBattleState::PLAY;
    events_->OnState(battleState);
}

void BattleManager::Update() {
    if (engine::Input::Instance().BackKeyDown()) RequestPause();
}

// Common to win, loss and game over: stops the spawning and the clocks first, then disables the
// bases and controls, and only then tells the units, so nothing new enters play while they change.
// The result screen is opened separately by ShowBattleResultUI.
void BattleManager::SetBattleResultState() {
    StopEnemyWave();
    if (scEnergyGage) scEnergyGage->StopEnergyTime();
    if (scBattleTimer) scBattleTimer->StopBattleTimer();
    if (shellOutput_) SoundManager::Instance().StopSoundWhirlwind();
    RemoveAllNowPlayEffect();
    StopCheckSkillSnowStom();
    StopCheckResetBgColor();
    ResetBgColor();
    if (scBaseAlliance) scBaseAlliance->OffCollider();
    if (scBaseEnemy) scBaseEnemy->OffCollider();
    if (scBtnReCharge) scBtnReCharge->SetDisableState();
    for (BtnSummon* button : listScBtnSummon) button->SetDisableState();
    for (BtnSkill* button : listScBtnSkill) button->SetDisableState();
    CheckBtnDisableStop();
    // The loop is bounded by both the earlier count and the live size, so units added while others
    // react are not visited and a list that shrinks is not read past its end.
    const std::size_t allies = listSpawnUnitAlliance.size();
    for (std::size_t i = 0; i < allies && i < listSpawnUnitAlliance.size(); ++i)
        listSpawnUnitAlliance[i]->ChangeBattleResultState();
    const std::size_t enemies = listSpawnUnitEnemy.size();
    for (std::size_t i = 0; i < enemies && i < listSpawnUnitEnemy.size(); ++i)
        listSpawnUnitEnemy[i]->ChangeBattleResultState();
    if (scBaseAlliance) scBaseAlliance->HideHpBar();
    if (scBaseEnemy) scBaseEnemy->HideHpBar();
    HideHpBarUnitAll();
    // When the time ran out it was not a blow that ended the battle, so the ally base is made to
    // fall here.
    if (scBattleTimer && scBattleTimer->isTimeOverLose && scBaseAlliance)
        scBaseAlliance->ChangeState(eBaseState::FALL);
    if (isShowTutorial) StopTutorial();
    // A win brings down the enemy base; LOSE and GAMEOVER both bring down the allies' own.
    const Base* fallen = battleState == eBattleState::WIN ? scBaseEnemy : scBaseAlliance;
    if (fallen && fallen->tr) {
        EffectPlayNormal(eEffect::Tower_Die_01, fallen->tr->Position(), 0.0f);
        EffectPlayNormal(eEffect::Tower_Die_00, fallen->tr->Position(), kTowerFallEffectSeconds);
    }
}

// Acts only in the three end states, so a late call, for example after a continue went back to
// PLAY, shows and reports nothing.
void BattleManager::ShowBattleResultUI() {
    switch (battleState) {
        case eBattleState::GAMEOVER:
            if (scGameOverUi) scGameOverUi->Init();
            PlayBgm(eSound::BGM_lose, false);
            break;
        case eBattleState::LOSE:
            if (scLoseUi) scLoseUi->ShowLoseUi();
            PlayBgm(eSound::BGM_lose, false);
            break;
        case eBattleState::WIN:
            if (scWinUi) scWinUi->Init();
            PlayBgm(eSound::BGM_win, false);
            break;
        default:
            return;
    }
    // A timer that the layout lacks is reported as 0.
    const float remain = scBattleTimer ? scBattleTimer->GetBattleTime() : 0.0f;
    const float elapsed = scBattleTimerEndless ? scBattleTimerEndless->elapsedTime : 0.0f;
    const int score = scBattleTimerEndless ? scBattleTimerEndless->nowScore : 0;
    events_->OnResult(battleState, remain, elapsed, score);
}

void BattleManager::SetContinueState() {
    GameData& game = GameData::Instance();
    // Grows by a fixed step up to a limit: with a step of 10 and a limit of 30, a value of 20
    // becomes 30 and then stays there.
    game.ContinueJewel = std::min(game.ContinueJewel + DefineClass::CONTINUE_JEWEL_NUM_ADD,
                                  DefineClass::CONTINUE_JEWEL_NUM_MAX);
    PlayBgm(eSound::BGM_StageCh1);
    // PLAY has to be set before the enemies are pushed below, because UnitSkillApply does nothing
    // in any other state.
    battleState = eBattleState::PLAY;
    events_->OnState(battleState);
    if (scLoseUi) scLoseUi->HideLoseUi();
    RemoveAllNowPlayEffect();
    if (scBaseAlliance) scBaseAlliance->SetContinueStateAliance();
    if (scBaseEnemy) scBaseEnemy->SetContinueStateEnemy();
    ContinueBtnReCharge();
    for (BtnSummon* button : listScBtnSummon) button->SetContinueState();
    for (BtnSkill* button : listScBtnSkill) button->SetContinueState();
    if (scEnergyGage) scEnergyGage->Continue();
    if (scBattleTimer && !isEndlessMode) scBattleTimer->Continue();
    const std::size_t allies = listSpawnUnitAlliance.size();
    for (std::size_t i = 0; i < allies && i < listSpawnUnitAlliance.size(); ++i)
        listSpawnUnitAlliance[i]->ContinueUnit();
    const std::size_t enemies = listSpawnUnitEnemy.size();
    for (std::size_t i = 0; i < enemies && i < listSpawnUnitEnemy.size(); ++i) {
        Unit& unit = *listSpawnUnitEnemy[i];
        // A unit that is already dying is left alone, so the continue neither revives it nor hits
        // it again.
        if (unit.IsDying()) continue;
        unit.ContinueUnit();
        // The damage constant goes in the place of the duration, which is how UnitSkillApply tells
        // this push from one that does no harm.
        UnitSkillApply(unit, eUnitSkill::KNOCKBACK, DefineClass::CONTINUE_DAMAGE_NUM, kContinueKnockBack);
    }
    ContinueEnemyWave();
    CheckBtnDisableStart();
}

// Puts the objects that Init made back to their beginning instead of building them again; bases,
// buttons and pools all stay. The field must be empty and the pools free before SpawnTower takes a
// unit, and entering START comes last because it may begin play at once.
void BattleManager::Retry() {
    if (scLoseUi) scLoseUi->HideLoseUi();
    RemoveAllNowPlayEffect();
    ResetAllProjectile();
    if (scBattleCameraScroll) scBattleCameraScroll->SetRetryState();
    if (scBaseAlliance) scBaseAlliance->SetRetryState();
    if (scBaseEnemy) scBaseEnemy->SetRetryState();
    InitBtnReCharge();
    for (BtnSummon* button : listScBtnSummon) button->SetRetryState();
    for (BtnSkill* button : listScBtnSkill) button->SetRetryState();
    if (scEnergyGage) scEnergyGage->Init();
    if (isEndlessMode) {
        if (scBattleTimerEndless && endlessTableData)
            scBattleTimerEndless->Init(endlessTableData->m_nScorePerMob, endlessTableData->m_nScorePerBoss,
                                       UserMain::Instance().get_BestScore(dungonType));
    } else if (scBattleTimer) {
        scBattleTimer->Init();
    }
    // Reset before the lists are emptied: a reset unit scores nothing and is not removed one by one.
    for (Unit* unit : listSpawnUnitAlliance) {
        events_->OnRemove(unit->spawnId);
        unit->ResetUnit();
    }
    for (Unit* unit : listSpawnUnitEnemy) {
        events_->OnRemove(unit->spawnId);
        unit->ResetUnit();
    }
    listSpawnUnitAlliance.clear();
    listSpawnUnitEnemy.clear();
    // Makes the bosses due again after an attempt in which they were already called; a stage
    // without bosses is left as it was.
    if (!bossName.empty() && bossName[0] != eUnitName::NONE) isBossSpawn = false;
    SpawnTower();
    CheckBtnDisableStart();
    // Lets the battle be left once more, in case the previous attempt had already set the guard.
    leaving_ = false;
    SetBattleState(eBattleState::START);
}

void BattleManager::LeaveBattle(eMainState mainState, bool openResult, int stars) {
    const UserMain& user = UserMain::Instance();
    // The coins and jewels are read at this moment, so callers must store the stage or endless
    // result before calling.
    events_->OnEnd(battleState, stars, user.playerPoint(ePointType::COIN),
                   user.playerPoint(ePointType::JEWEL));
    if (host_)
        host_->LeaveBattle(mainState, openResult);
    else
        engine::Log::Debug("BattleManager: no host to leave the battle to");
}

void BattleManager::GotoMainScene() {
    // leaving_ makes the three ways out exclusive: a second call to any of them must neither store
    // a result nor leave again.
    if (leaving_) return;
    leaving_ = true;
    if (shellOutput_) SoundManager::Instance().StopSoundWhirlwind();
    if (worldNum == DefineClass::ENDLESS_WORLD_NUM) {
        const float elapsed = scBattleTimerEndless ? scBattleTimerEndless->elapsedTime : 0.0f;
        const int score = scBattleTimerEndless ? scBattleTimerEndless->nowScore : 0;
        // Quitting an endless battle still counts, so its time and score are stored and the result
        // screen is opened. Quitting a story stage stores nothing here and opens no result.
        StageManager::Instance().setEndlessScore(elapsed, score);
        LeaveBattle(eMainState::GAMECLEAR, true, 0);
        return;
    }
    LeaveBattle(eMainState::GAMEEND, false, 0);
}

void BattleManager::GotoMainSceneWin() {
    if (leaving_) return;
    leaving_ = true;
    StageManager& stages = StageManager::Instance();
    // Must come before LeaveBattle, which is passed the star count that stageStarNum holds after
    // the clear was stored.
    stages.setStageClear(scBattleTimer ? scBattleTimer->GetBattleTime() : 0.0f);
    LeaveBattle(eMainState::GAMECLEAR, true, stages.stageStarNum);
}

void BattleManager::GotoMainSceneGameOver() {
    if (leaving_) return;
    leaving_ = true;
    // Stores an endless score without looking at the world, unlike GotoMainScene, so it is meant
    // for the end of an endless battle.
    const float elapsed = scBattleTimerEndless ? scBattleTimerEndless->elapsedTime : 0.0f;
    const int score = scBattleTimerEndless ? scBattleTimerEndless->nowScore : 0;
    StageManager::Instance().setEndlessScore(elapsed, score);
    LeaveBattle(eMainState::GAMECLEAR, true, 0);
}

// ---------------------------------------------------------------------------------------------------
// Pools and spawning

Unit& BattleManager::MakeUnit(eUnitName name, eUnitTeam team) {
    // Each kind's template is loaded once and kept, and later units are instantiated from it. The
    // new unit is in no pool yet; the caller must add it, or TakeFree will not find it again.
    auto loaded = dicLoadBaseUnitObj.find(name);
    const std::string kind(EnumName(name));
    if (loaded == dicLoadBaseUnitObj.end())
        loaded = dicLoadBaseUnitObj
                     .emplace(name, engine::TemplateLoader::Instance().Load(WithArg(resPathBattleUnit, kind)))
                     .first;
    engine::Node* parent = trUnitObjs ? trUnitObjs : &Owner();
    engine::Node& node = loaded->second->Instantiate(*parent);
    node.SetName(kind);
    Unit* unit = node.GetComponent<Unit>();
    if (!unit)
        throw DataError(DataError::Where{WithArg(resPathBattleUnit, kind), {}, {}, {}},
                        "a unit template needs a unit component");
    unit->InitUnit(team);
    return *unit;
}

// Gives an ally its stats once, when it is made, because its level stays the same during a battle.
// Enemies get theirs at each spawn instead, since wave entries of one kind may differ in level.
void BattleManager::PrepareAllianceUnit(Unit& unit, eUnitName name) {
    const UnitData* data = UserMain::Instance().get_UnitData(name);
    if (!data) {
        engine::Log::Error("party unit " + std::string(EnumName(name)) +
                           " is not owned; it fights at level 1");
        const UnitData fallback(name, 1, UnitData::Slots{});
        unit.SetUnitAbility(fallback.battleUnitData());
        unit.SetBonunAbility(fallback.bonusAbility());
        return;
    }
    unit.SetUnitAbility(data->battleUnitData());
    unit.SetBonunAbility(data->bonusAbility());
    // Baked into the object once: a pooled unit keeps its raised stats for the whole battle.
    for (eBonusAbilityType type : unit.bonusAbilityType)
        if (type == eBonusAbilityType::UNITSTAT) {
            // Called at most once per unit, even when several of its bonuses are of the UNITSTAT
            // type.
            BonusAbilityApplyStat(unit);
            break;
        }
}

// Returns the first unit marked as usable, or null when all are taken; the spawning methods then
// make one more and add it to the pool.
Unit* BattleManager::TakeFree(std::vector<Unit*>& pool) const {
    for (Unit* unit : pool)
        if (unit->isUseAble) return unit;
    return nullptr;
}

void BattleManager::CreateAllianceUnitPool() {
    for (const BtnSummon* button : listScBtnSummon) {
        const eUnitName name = button->unitName;
        if (name == eUnitName::NONE) continue;
        // Pools and spawn counts are keyed by kind, so two slots holding the same kind would share
        // both.
        if (dicUnitAlliancePool.count(name))
            throw DataError(DataError::Where{"UserInfo", {}, "party", {}},
                            "the party holds " + std::string(EnumName(name)) + " twice");
        dicUnitSpawnAllianceCount[name] = 0;
        std::vector<Unit*>& pool = dicUnitAlliancePool[name];
        for (int i = 0; i < baseCreateUnitCountAlliance; ++i) {
            Unit& unit = MakeUnit(name, eUnitTeam::ALLIANCE);
            PrepareAllianceUnit(unit, name);
            pool.push_back(&unit);
        }
    }
}

void BattleManager::CreateEnemyPool() {
    std::vector<eUnitName> kinds;
    if (isEndlessMode) {
        if (endlessTableData)
            for (std::int32_t stage : endlessTableData->m_StageIndexList)
                CheckEndlessPhaseStage(TableDataManager::Instance(), dungonType, stage);
        for (eUnitName name : EnumValues<eUnitName>()) {
            const std::int32_t value = EnumToInt(name);
            if (value >= EnumToInt(eUnitName::SKELETONPAWN) && value <= EnumToInt(eUnitName::UNDEADKING))
                kinds.push_back(name);
        }
    } else {
        // Fills the list that StepEnemyWave later plays, not just the kinds to pool. Starts,
        // retries and continues of a story battle reuse this list without loading it again.
        LoadEnemyWaveData();
        auto add = [&kinds](eUnitName name) {
            // Keeps each kind once: a wave of A, B, A with boss B gives two pools.
            if (std::find(kinds.begin(), kinds.end(), name) == kinds.end()) kinds.push_back(name);
        };
        for (const WaveData& entry : listEnemyWaveData) add(entry.unitName);
        if (!bossName.empty() && bossName[0] != eUnitName::NONE)
            for (eUnitName boss : bossName) add(boss);
        if (towerName != eUnitName::NONE) add(towerName);
    }
    CreateEnemyUnitPool(kinds);
}

void BattleManager::CreateEnemyUnitPool(const std::vector<eUnitName>& listEnemy) {
    for (eUnitName name : listEnemy) {
        // A kind that already has a pool keeps it, so no second set of units is made.
        if (dicUnitEnemyPool.count(name)) continue;
        std::vector<Unit*>& pool = dicUnitEnemyPool[name];
        for (int i = 0; i < baseCreateUnitCountEnemy; ++i) pool.push_back(&MakeUnit(name, eUnitTeam::ENEMY));
    }
}

void BattleManager::InitSpawnPos() {
    // The lines start where the bases really stand, so the bases must have been placed by now; the
    // constants serve when a base or its transform is absent.
    const engine::Vec3 ally = scBaseAlliance && scBaseAlliance->tr ? scBaseAlliance->tr->Position()
                                                                   : engine::Vec3{kBaseX, kBaseY, 0.0f};
    const engine::Vec3 enemy = scBaseEnemy && scBaseEnemy->tr ? scBaseEnemy->tr->Position()
                                                              : engine::Vec3{mapWidth - kBaseX, kBaseY, 0.0f};
    for (std::size_t i = 0; i < kSpawnLineCount; ++i) {
        const float down = kSpawnLineStep * static_cast<float>(i);
        listSpawnPosAlliance[i] = {ally.x, ally.y - down, 0.0f};
        listSpawnPosEnemy[i] = {enemy.x, enemy.y - down, 0.0f};
    }
}

void BattleManager::AdvanceSpawnIndex(int& index) const {
    // Wraps to 0 after the last line: with a count of 5 the index runs 0, 1, 2, 3, 4, 0. The count
    // must not exceed the six lines that were filled.
    index = index + 1 >= normalUnitSpanwLineCount ? 0 : index + 1;
}

// More than a query: it moves the team on to its next line and plays the summoning effect, so it
// must be called once per spawn. GetSpawnSortingLayerName reads the same index, so it has to be
// asked first if the layer is to match the line the unit stands on.
engine::Vec3 BattleManager::GetSpawnPos(eUnitTeam team, eUnitName name) {
    const UnitTableData& row = TableDataManager::Instance().get_UnitTable(name);
    engine::Vec3 position;
    const auto fixLine = static_cast<std::size_t>(fixSpawnLineNum);
    if (row.m_bSpawnLine) {
        if (team == eUnitTeam::ALLIANCE) {
            position = listSpawnPosAlliance[static_cast<std::size_t>(spawnIndexAlliance)];
            AdvanceSpawnIndex(spawnIndexAlliance);
        } else if (IsTowerKind(name)) {
            // A tower takes its place from the base instead of a line: a base at x = 17.3 puts it
            // at 14.3. It still uses up a turn, so the next enemy comes on the following line.
            position =
                scBaseEnemy && scBaseEnemy->tr ? scBaseEnemy->tr->LocalPosition() : listSpawnPosEnemy[0];
            position.x -= kTowerOffset;
            AdvanceSpawnIndex(spawnIndexEnemy);
        } else {
            position = listSpawnPosEnemy[static_cast<std::size_t>(spawnIndexEnemy)];
            AdvanceSpawnIndex(spawnIndexEnemy);
        }
    } else {
        // Kinds without a spawn line share the fixed one and leave the turn order untouched.
        position = team == eUnitTeam::ALLIANCE ? listSpawnPosAlliance[fixLine] : listSpawnPosEnemy[fixLine];
    }
    EffectPlayNormal(team == eUnitTeam::ALLIANCE ? eEffect::Summons_00 : eEffect::Summons_01, position, 0.0f);
    return position;
}

// Returns a reference into spawnLayerNames_, so nothing is allocated per spawn; it is valid only
// as long as the manager. A kind without a spawn line gets the fixed line's layer, in keeping with
// its position.
const std::string& BattleManager::GetSpawnSortingLayerName(eUnitTeam team, eUnitName name) const {
    const UnitTableData& row = TableDataManager::Instance().get_UnitTable(name);
    int line = fixSpawnLineNum;
    if (row.m_bSpawnLine) line = team == eUnitTeam::ALLIANCE ? spawnIndexAlliance : spawnIndexEnemy;
    return spawnLayerNames_[static_cast<std::size_t>(line)];
}

void BattleManager::SpawnAlliance(eUnitName name) {
    auto found = dicUnitAlliancePool.find(name);
    if (found == dicUnitAlliancePool.end()) {
        engine::Log::Error("SpawnAlliance: " + std::string(EnumName(name)) + " is not in the party");
        return;
    }
    Unit* unit = TakeFree(found->second);
    if (!unit) {
        // With the pool used up, one more unit is made and prepared like the first ones, and it
        // stays in the pool for later spawns.
        unit = &MakeUnit(name, eUnitTeam::ALLIANCE);
        PrepareAllianceUnit(*unit, name);
        found->second.push_back(unit);
    }
    // Paired with the decrement in RemoveSpawnUnitList, so the count follows how many of the kind
    // are in play.
    ++dicUnitSpawnAllianceCount[name];
    unit->SpwanUnit();
    listSpawnUnitAlliance.push_back(unit);
    PlaySoundEffect(eSound::Summons_alliance);
}

void BattleManager::SpawnEnemy(eUnitName name, const BattleUnitData& data, bool isEnemyBoss) {
    auto found = dicUnitEnemyPool.find(name);
    if (found == dicUnitEnemyPool.end()) {
        engine::Log::Error("SpawnEnemy: no pool for " + std::string(EnumName(name)));
        return;
    }
    Unit* unit = TakeFree(found->second);
    if (!unit) {
        unit = &MakeUnit(name, eUnitTeam::ENEMY);
        found->second.push_back(unit);
    }
    // Set on each spawn and before SpwanUnit, because the pooled unit may last have fought at
    // another level. The boss flag is rewritten for the same reason: a former boss must not return
    // as one.
    unit->SetUnitAbility(data);
    unit->isEnemyBoss = isEnemyBoss;
    unit->SpwanUnit();
    listSpawnUnitEnemy.push_back(unit);
    PlaySoundEffect(eSound::Summons_enemy);
}

// Takes a unit out of play but leaves it in its pool. A unit that is not in its list is ignored
// before anything is counted, so a repeated call neither scores, lowers the count nor reports
// twice.
void BattleManager::RemoveSpawnUnitList(Unit& unit) {
    if (unit.unitTeam == eUnitTeam::ALLIANCE) {
        auto at = std::find(listSpawnUnitAlliance.begin(), listSpawnUnitAlliance.end(), &unit);
        if (at == listSpawnUnitAlliance.end()) return;
        listSpawnUnitAlliance.erase(at);
        if (auto count = dicUnitSpawnAllianceCount.find(unit.unitName);
            count != dicUnitSpawnAllianceCount.end())
            --count->second;
    } else {
        auto at = std::find(listSpawnUnitEnemy.begin(), listSpawnUnitEnemy.end(), &unit);
        if (at == listSpawnUnitEnemy.end()) return;
        // In endless mode an enemy's removal is what scores, and the boss flag decides at which
        // rate. It therefore has to be read before the unit is spawned again.
        if (isEndlessMode && scBattleTimerEndless) scBattleTimerEndless->ScoreUp(unit.isEnemyBoss);
        listSpawnUnitEnemy.erase(at);
    }
    events_->OnRemove(unit.spawnId);
}

int BattleManager::GetUnitSpawnAllianceCount(eUnitName name) const {
    auto found = dicUnitSpawnAllianceCount.find(name);
    return found == dicUnitSpawnAllianceCount.end() ? 0 : found->second;
}

void BattleManager::ResetUnitSpawnAllianceCount(eUnitName name) {
    // Resets a known kind only, and adds no entry for one that is not in the party.
    if (auto found = dicUnitSpawnAllianceCount.find(name); found != dicUnitSpawnAllianceCount.end())
        found->second = 0;
}

// Returns null instead of an empty list, so callers must test the pointer. It points at the live
// list, which changes as units come and go.
const std::vector<Unit*>* BattleManager::getListSpawnUnitAlliance() const {
    return listSpawnUnitAlliance.empty() ? nullptr : &listSpawnUnitAlliance;
}

// ---------------------------------------------------------------------------------------------------
// Enemy waves, bosses and the tower

BattleUnitData BattleManager::EnemyBattleData(eUnitName name, std::int32_t level) {
    return UnitData(name, level, 0.0f).battleUnitData();
}

void BattleManager::LoadEnemyWaveData() {
    const TableDataManager& tables = TableDataManager::Instance();
    const WaveTableData& row = tables.get_WaveTableData(dungonType, stageIndex);
    // Must come before the loop below, which uses the length of the enemy list to read the other
    // two.
    CheckWaveRow(row);
    // The difficulty raises the levels and leaves the delays alone: a level 3 entry with a bonus
    // of 10 comes at level 13.
    const std::int32_t bonus = tables.get_DifficultyTableData(dungonType).m_nEnemyLvAdded;
    listEnemyWaveData.clear();
    for (std::size_t i = 0; i < row.m_eMonName.size(); ++i)
        listEnemyWaveData.push_back({row.m_eMonName[i], row.m_nMonLev[i] + bonus, row.m_fSpawnDelay[i]});
}

void BattleManager::StartEnemyWave() {
    StopEnemyWave();
    StartWaveRoutine(isEndlessMode ? WaveRoutine::Endless : WaveRoutine::Story);
}

void BattleManager::ContinueEnemyWave() {
    StopEnemyWave();
    // Endless battles have no continue routine, so for them this method only stops the wave.
    if (!isEndlessMode) StartWaveRoutine(WaveRoutine::Continue);
}

void BattleManager::StopEnemyWave() {
    // The saved continue position is kept, so that ContinueEnemyWave can go on from where the wave
    // was stopped.
    ien_EnemyWave.Stop();
    waveRoutine_ = WaveRoutine::None;
}

// Takes the first step within this call instead of waiting for the next due one. The routine is
// started before that step, because a step that finds nothing to play stops it and must have the
// last word.
void BattleManager::StartWaveRoutine(WaveRoutine kind) {
    waveRoutine_ = kind;
    ien_EnemyWave.Start();
    switch (kind) {
        case WaveRoutine::Story:
            waveIndex_ = 0;
            waveTime_ = 0.0f;
            // Cleared with the running position, so a continue before the first spawn begins at
            // the first entry.
            m_nWaveIndexContinue = 0;
            m_fDeltaTimeEnemyWaveContinue = 0.0f;
            StepEnemyWave();
            break;
        case WaveRoutine::Continue:
            // Takes up the entry that was due together with the time already waited: if it needs 4
            // seconds and 2.5 had passed, it comes after another 1.5.
            waveIndex_ = m_nWaveIndexContinue;
            waveTime_ = m_fDeltaTimeEnemyWaveContinue;
            StepEnemyWave();
            break;
        case WaveRoutine::Endless:
            StartEnemyWaveEndless();
            break;
        case WaveRoutine::None:
            ien_EnemyWave.Stop();
            break;
    }
}

void BattleManager::SpawnWaveEntry(const WaveData& entry, bool isBoss) {
    SpawnEnemy(entry.unitName, EnemyBattleData(entry.unitName, entry.unitLev), isBoss);
}

void BattleManager::StepEnemyWave() {
    const std::size_t end = listEnemyWaveData.size();
    // Keeps the read below within the list; stopping the routine also keeps the message from being
    // logged at every step.
    if (end == 0 || static_cast<std::size_t>(waveIndex_) >= end) {
        engine::Log::Error("the stage's wave list is empty; no enemy comes");
        StopEnemyWave();
        return;
    }
    waveTime_ += engine::FrameClock::Instance().DeltaTime();
    // Saved on every step, because a loss can stop the wave at any moment between two spawns.
    m_fDeltaTimeEnemyWaveContinue = waveTime_;
    const WaveData& entry = listEnemyWaveData[static_cast<std::size_t>(waveIndex_)];
    if (waveTime_ < entry.spawnDelay) return;
    SpawnWaveEntry(entry, false);
    // The time beyond the delay is dropped; a continue after this frame starts the next entry from 0.
    waveTime_ = 0.0f;
    m_fDeltaTimeEnemyWaveContinue = 0.0f;
    // After the last entry the list starts over, so a story wave repeats until the battle stops
    // it: three entries play as 0, 1, 2, 0.
    waveIndex_ = static_cast<std::size_t>(waveIndex_) + 1 >= end ? 0 : waveIndex_ + 1;
    m_nWaveIndexContinue = waveIndex_;
}

// Fills listEnemyWaveData for one phase and returns the place of the boss in it, or -1 without
// one. The total phase count raises the spawn speed, while only completed rounds of the phase list
// raise the levels.
int BattleManager::LoadEnemyWaveDataEndless(std::int32_t _stageIndex, int _phaseTotalCount, int _loopCount) {
    const TableDataManager& tables = TableDataManager::Instance();
    CheckEndlessPhaseStage(tables, dungonType, _stageIndex);
    char number[16];
    // Phases are counted from 0 but shown from 1. The digits go into a buffer on the stack, and 16
    // characters are enough for any 32-bit number.
    const auto written = std::to_chars(number, number + sizeof(number), _phaseTotalCount + 1);
    std::string toast(tostWaveMsg);
    toast.replace(toast.find("{0}"), 3,
                  std::string_view(number, static_cast<std::size_t>(written.ptr - number)));
    ShowToast(toast, kWaveToastSeconds);
    listEnemyWaveData.clear();
    const EndlessDifficultyTableData& endless = *endlessTableData;
    // With a start of 1 and an increase of 0.5, the phase with total count 4 runs at speed 3, so a
    // delay of 6 seconds becomes 2.
    float speed = endless.m_fEnemySpawnSpd + endless.m_fSpawnSpdInc * static_cast<float>(_phaseTotalCount);
    if (speed > kMaxEndlessSpawnSpeed) speed = kMaxEndlessSpawnSpeed;
    // With 5 added by the difficulty and 20 per round, the third round, loop count 2, adds 5 + 2 *
    // 20 = 45. A level 10 monster then comes at 55, and anything beyond 99 is held there.
    const std::int32_t levelAdded = endless.m_nEnemyLvAdded + _loopCount * endless.m_nEnemyLvIncPerLoop;
    const WaveTableData& wave = tables.get_WaveTableData(dungonType, _stageIndex);
    for (std::size_t i = 0; i < wave.m_eMonName.size(); ++i) {
        const std::int32_t level = std::min(wave.m_nMonLev[i] + levelAdded, kMaxEndlessLevel);
        listEnemyWaveData.push_back({wave.m_eMonName[i], level, wave.m_fSpawnDelay[i] / speed});
    }
    const StageTableData* stage = tables.get_StageTableData(_stageIndex);
    // No wave index equals -1, so StepEnemyWaveEndless treats no entry of such a phase as a boss.
    if (!stage || stage->m_eBoss.empty() || stage->m_eBoss[0] == eUnitName::NONE) return -1;
    const std::int32_t bossLevelRow = stage->m_nBossLv.empty() ? 0 : stage->m_nBossLv.back();
    // The boss goes in last, and its delay is not divided by the speed, so it follows the final
    // monster by the same second in every phase.
    listEnemyWaveData.push_back(
        {stage->m_eBoss.back(), std::min(bossLevelRow + levelAdded, kMaxEndlessLevel), kEndlessBossDelay});
    return static_cast<int>(listEnemyWaveData.size()) - 1;
}

void BattleManager::StartEnemyWaveEndless() {
    if (!endlessTableData || endlessTableData->m_StageIndexList.empty()) {
        engine::Log::Error("the endless table has no phases; no enemy comes");
        StopEnemyWave();
        return;
    }
    // phaseIndex_ is the place in the phase list, phaseTotalCount_ counts phases across rounds and
    // loopCount_ counts finished rounds. With three phases in the list, the fifth phase played has
    // index 1, total 4 and loop 1.
    phaseIndex_ = 0;
    phaseTotalCount_ = 0;
    loopCount_ = 0;
    phaseDelayMode_ = false;
    phaseDelayTime_ = 0.0f;
    phaseDelay_ = endlessTableData->m_fPhaseDelay;
    waveIndex_ = 0;
    waveTime_ = 0.0f;
    bossEntryIndex_ = LoadEnemyWaveDataEndless(endlessTableData->m_StageIndexList[0], 0, 0);
    StepEnemyWaveEndless();
}

void BattleManager::StepEnemyWaveEndless() {
    const float dt = engine::FrameClock::Instance().DeltaTime();
    const std::vector<std::int32_t>& phases = endlessTableData->m_StageIndexList;
    // The pause between phases: no enemy comes until it has passed, and then the next phase is
    // loaded.
    if (phaseDelayMode_) {
        phaseDelayTime_ += dt;
        if (phaseDelayTime_ < phaseDelay_) return;
        phaseDelayTime_ = 0.0f;
        phaseDelayMode_ = false;
        ++phaseIndex_;
        if (static_cast<std::size_t>(phaseIndex_) >= phases.size()) {
            phaseIndex_ = 0;
            ++loopCount_;
            // The pause shortens with each round and is held at 0: with 10 seconds and 2 less per
            // round, round 3 waits 4 seconds, and from round 5 on there is no wait.
            phaseDelay_ = endlessTableData->m_fPhaseDelay -
                          endlessTableData->m_fPhaseDelayDecrPerLoop * static_cast<float>(loopCount_);
            if (phaseDelay_ < 0.0f) phaseDelay_ = 0.0f;
        }
        ++phaseTotalCount_;
        bossEntryIndex_ = LoadEnemyWaveDataEndless(phases[static_cast<std::size_t>(phaseIndex_)],
                                                   phaseTotalCount_, loopCount_);
        // waveTime_ is already 0 here, since each spawn clears it, so the new phase's first delay
        // is counted in full from the next step.
        waveIndex_ = 0;
        return;
    }
    // A phase without entries goes straight to the pause, which also keeps the read below from
    // touching an empty list.
    if (listEnemyWaveData.empty()) {
        phaseDelayMode_ = true;
        return;
    }
    waveTime_ += dt;
    const WaveData& entry = listEnemyWaveData[static_cast<std::size_t>(waveIndex_)];
    if (waveTime_ < entry.spawnDelay) return;
    const bool boss = waveIndex_ == bossEntryIndex_;
    // The boss is reported under the number of its phase, counted from 0 across all rounds, and
    // before it spawns.
    if (boss) events_->OnBoss(phaseTotalCount_, entry.unitName);
    SpawnWaveEntry(entry, boss);
    if (boss) SpawnBossEffect();
    waveTime_ = 0.0f;
    ++waveIndex_;
    // waveIndex_ now lies past the end of the list; the pause keeps it from being used until the
    // next phase sets it back to 0.
    if (static_cast<std::size_t>(waveIndex_) >= listEnemyWaveData.size()) phaseDelayMode_ = true;
}

void BattleManager::SpawnBoss(int _bossIdx) {
    const auto index = static_cast<std::size_t>(_bossIdx);
    // An index outside the boss list is ignored without a report.
    if (_bossIdx < 0 || index >= bossName.size()) return;
    const std::int32_t level = index < bossLevel.size() ? bossLevel[index] : 1;
    events_->OnBoss(_bossIdx, bossName[index]);
    SpawnEnemy(bossName[index], EnemyBattleData(bossName[index], level), true);
    SpawnBossEffect();
    // Only the last boss marks them all as called, which counts on the bosses being called in list
    // order.
    if (index + 1 == bossName.size()) isBossSpawn = true;
}

void BattleManager::SpawnBossEffect() {
    // Like every other unit skill the push acts only in play: the boss that the felling blow calls
    // must not slide the victors out of their pose.
    const std::size_t allies = battleState == eBattleState::PLAY ? listSpawnUnitAlliance.size() : 0;
    for (std::size_t i = 0; i < allies && i < listSpawnUnitAlliance.size(); ++i)
        listSpawnUnitAlliance[i]->SkillActKnockBack(kBossKnockBack, 0);
    PlaySoundEffect(eSound::Summons_boss);
}

void BattleManager::SpawnTower() {
    if (towerName == eUnitName::NONE) return;
    // A tower comes as an ordinary enemy, so it brings neither a boss report nor the push on the
    // allies.
    SpawnEnemy(towerName, EnemyBattleData(towerName, towerLevel), false);
}

// ---------------------------------------------------------------------------------------------------
// Unit health bars

void BattleManager::CreateHpBarUnitPool() {
    listHpBarUnitPool.reserve(kUnitsInPlayReserve);
    for (int i = 0; i < kHpBarUnitPoolSize; ++i) {
        engine::Node* parent = trHpBarObjs ? trHpBarObjs : &Owner();
        engine::Node& node = engine::TemplateLoader::Instance().Instantiate(resPathHpBarUnit, *parent);
        HpBarUnit* bar = node.GetComponent<HpBarUnit>();
        if (!bar)
            throw DataError(DataError::Where{resPathHpBarUnit, {}, {}, {}},
                            "needs a unit health-bar component");
        // Prepared and then hidden, so a bar stays out of sight until ShowHpBarUnit picks it for a
        // unit.
        bar->Prepare();
        node.SetActive(false);
        listHpBarUnitPool.push_back(bar);
    }
}

void BattleManager::ShowHpBarUnit(Unit& _scUnit) {
    // The result hides all bars, and this keeps a late hit from bringing one back over the end
    // screen.
    if (battleState != eBattleState::PLAY) return;
    HpBarUnit* bar = nullptr;
    for (HpBarUnit* candidate : listHpBarUnitPool)
        if (candidate->isUseAble) {
            bar = candidate;
            break;
        }
    if (!bar) {
        engine::Node* parent = trHpBarObjs ? trHpBarObjs : &Owner();
        engine::Node& node = engine::TemplateLoader::Instance().Instantiate(resPathHpBarUnit, *parent);
        bar = node.GetComponent<HpBarUnit>();
        // Set-up throws for the same case; during play the unit merely goes without a bar and the
        // battle carries on.
        if (!bar) return;
        bar->Prepare();
        node.SetActive(false);
        listHpBarUnitPool.push_back(bar);
    }
    bar->ShowHpBar(_scUnit);
}

void BattleManager::HideHpBarUnitAll() {
    for (HpBarUnit* bar : listHpBarUnitPool) bar->HideHpBar();
}

// ---------------------------------------------------------------------------------------------------
// Buttons

void BattleManager::InitBtnReCharge() {
    if (scBtnReCharge) scBtnReCharge->Init(UserMain::Instance().getRechargeLev());
}

void BattleManager::ContinueBtnReCharge() {
    if (scBtnReCharge) scBtnReCharge->Continue();
}

void BattleManager::InitBtnSummon() {
    listScBtnSummon.clear();
    if (!trBtnSummonObjs) return;
    constexpr const char* kIconSheet = "MultipleSprite/UnitIconFace/UnitIconFace";
    // A missing sheet costs only the faces: the buttons still get their unit, cost, cool-down and
    // limit.
    const bool icons = engine::Resources::Instance().Exists(kIconSheet);
    if (icons)
        StaticUtils::SetMultipleSprite(kIconSheet);
    else
        engine::Log::Error(std::string("the unit icon sheet ") + kIconSheet +
                           " is missing; buttons show no faces");
    const std::vector<eUnitName>& party = UserMain::Instance().get_PartyInfo();
    const TableDataManager& tables = TableDataManager::Instance();
    for (std::size_t i = 0; i < trBtnSummonObjs->ChildCount(); ++i) {
        BtnSummon* button = trBtnSummonObjs->Child(i)->GetComponent<BtnSummon>();
        if (!button) continue;
        button->slotIndex = static_cast<int>(listScBtnSummon.size());
        listScBtnSummon.push_back(button);
        // A party shorter than the row of buttons leaves the rest empty: with 3 members and 5
        // buttons, the last two get NONE.
        const eUnitName name = i < party.size() ? party[i] : eUnitName::NONE;
        // An empty button is already in the list at this point, so result, retry and continue
        // reach it too; code that needs a unit must skip NONE, as CreateAllianceUnitPool does.
        if (name == eUnitName::NONE) {
            button->Init(eUnitName::NONE, nullptr);
            continue;
        }
        // The sprite is looked up by the enum's own name, so the names in the icon sheet must
        // match those of eUnitName.
        button->Init(name, icons ? StaticUtils::GetMultipleSprite(EnumName(name)) : nullptr);
        const UnitTableData& row = tables.get_UnitTable(name);
        button->SetCost(row.m_nCost);
        button->SetCoolTime(row.m_fCoolTime);
        button->SetCountLimit(row.m_nCountLimit);
    }
    if (icons) StaticUtils::ResetMultipleSprite();
}

void BattleManager::CheckBtnDisableStart() {
    // Stopping first and clearing the time lets set-up, retry and continue all call this without
    // carrying over an old interval.
    ien_CheckBtnDisable.Stop();
    deltaTimeCheckBtnDisable_ = 0.0f;
    ien_CheckBtnDisable.Start();
    StepCheckBtnDisable();
}

void BattleManager::CheckBtnDisableStop() {
    ien_CheckBtnDisable.Stop();
}

void BattleManager::StepCheckBtnDisable() {
    deltaTimeCheckBtnDisable_ += engine::FrameClock::Instance().DeltaTime();
    // Spreads the checks out: with frames of 0.04 seconds the sum passes 0.1 on every third frame.
    // The surplus is dropped, not carried into the next interval.
    if (deltaTimeCheckBtnDisable_ < kCheckBtnDisableSeconds) return;
    deltaTimeCheckBtnDisable_ = 0.0f;
    if (scBtnReCharge) scBtnReCharge->CheckDisable();
    // True from the maximum upwards: with a limit of 30, a count of 30 is above 29 and sets it. It
    // is updated before the buttons are checked, so that they see the current value.
    isMaxUnitSummon = GetSpawnUnitTotalCountAlliance() > MAX_ALLIANCE_UNIT_NUM - 1;
    for (BtnSummon* button : listScBtnSummon)
        if (button->unitName != eUnitName::NONE) button->CheckDisable();
}

// ---------------------------------------------------------------------------------------------------
// Unit skills and bonus abilities

void BattleManager::UnitSkillApply(Unit& unit, eUnitSkill unitSkill, float skDuration, float skTemp) {
    // Skills count only in play. The two numbers change meaning with the skill: poison takes a
    // duration and an amount, a knock-back takes its strength from skTemp, and a heal uses skTemp
    // alone.
    if (battleState != eBattleState::PLAY) return;
    switch (unitSkill) {
        // The comparison with the constant is exact and works because SetContinueState passes it
        // unchanged, so no ordinary knock-back may use that value as its duration.
        case eUnitSkill::KNOCKBACK: {
            // Only the continue offer's push hurts.
            const std::int32_t damage =
                skDuration == DefineClass::CONTINUE_DAMAGE_NUM ? static_cast<std::int32_t>(skDuration) : 0;
            unit.SkillActKnockBack(skTemp, damage);
            break;
        }
        case eUnitSkill::POISON:
            unit.SkillActPoison(skDuration, static_cast<std::int32_t>(skTemp));
            break;
        case eUnitSkill::STUN:
            unit.SkillActStun(skDuration);
            break;
        case eUnitSkill::POWERUP:
            PlaySoundEffect(eSound::Buff_powerup);
            unit.SkillActPowerUp(skDuration, skTemp);
            break;
        case eUnitSkill::SLOW:
            unit.SkillActSlow(skDuration, skTemp);
            break;
        case eUnitSkill::HEAL:
            // The cast drops the fraction, so 12.9 heals 12.
            unit.HpHeal(static_cast<std::int32_t>(skTemp));
            break;
        case eUnitSkill::HASTE:
            PlaySoundEffect(eSound::Buff_haste);
            unit.SkillActHast(skDuration, skTemp);
            break;
        // Neither changes the unit through this method.
        case eUnitSkill::NONE:
        case eUnitSkill::BOOM:
            break;
    }
}

eBonusAbilityType BattleManager::GetBonusAbilityType(eBonusAbility ability) {
    // Maps by the numeric value of the enum, so inserting an ability shifts all that follow and
    // these ranges must move with them. Value 11 gives COOLDOWN, while 0 and anything above 20
    // give NONE.
    const std::int32_t value = EnumToInt(ability);
    if (value >= 1 && value <= 9) return eBonusAbilityType::UNITSTAT;
    if (value >= 10 && value <= 12) return eBonusAbilityType::COOLDOWN;
    if (value == 13) return eBonusAbilityType::COST;
    if (value >= 14 && value <= 16) return eBonusAbilityType::DRAIN;
    if (value == 17) return eBonusAbilityType::BOOM;
    if (value >= 18 && value <= 20) return eBonusAbilityType::SHOCK;
    return eBonusAbilityType::NONE;
}

// ---------------------------------------------------------------------------------------------------
// Effects, sounds, toasts

void BattleManager::PlaySoundEffect(eSound sound) {
    // Reported even when shellOutput_ is off, so a run without sound output gives the same events.
    events_->OnSound(sound);
    if (shellOutput_) SoundManager::Instance().PlayEffect(sound);
}

void BattleManager::PlaySoundEffectRandom(eSound sound) {
    // The variants of a sound must follow it directly in eSound, because the drawn offset is added
    // to its value. The draw does not depend on shellOutput_, so runs with and without sound use
    // up random numbers alike.
    const int variants = SoundManager::VariantCount(sound);
    if (variants > 0)
        sound = static_cast<eSound>(EnumToInt(sound) + engine::Random::Instance().RangeInt(0, variants));
    PlaySoundEffect(sound);
}

void BattleManager::PlayBgm(eSound sound, bool loop) {
    // Music is reported through the same call as sound effects, and the loop flag is not passed on
    // to the sink.
    events_->OnSound(sound);
    if (shellOutput_) SoundManager::Instance().PlayBGM(sound, loop);
}

void BattleManager::ShowToast(std::string_view text, float seconds) {
    events_->OnToast(text);
    // The text is copied into a string only for the shell; the sink gets just a view, which is
    // good for the length of the call.
    if (shellOutput_) ToastMsgManager::Instance().ShowToastMsg(false, std::string(text), seconds);
}

// ---------------------------------------------------------------------------------------------------

void BattleManager::StepRoutines() {
    // Story and Continue share one step method, since they differ only in where they begin, and
    // Endless has its own. The wave goes first, so units that it spawns are already in play when
    // the button check of the same pass counts the allies and looks at the field.
    if (ien_EnemyWave.Due()) {
        if (waveRoutine_ == WaveRoutine::Endless)
            StepEnemyWaveEndless();
        else
            StepEnemyWave();
    }
    if (ien_CheckBtnDisable.Due()) StepCheckBtnDisable();
    if (ien_CheckSkillSnowStom.Due()) StepCheckSkillSnowStom();
    if (ien_CheckResetBgColor.Due()) StepCheckResetBgColor();
}
