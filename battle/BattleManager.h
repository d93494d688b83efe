#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "battle/BattleWait.h"
#include "battle/EffectPlayList.h"
#include "battle/WaveData.h"
#include "data/Enums.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "progress/BattleUnitData.h"

namespace engine {
class CanvasScaler;
class Node;
class SpriteRenderer;
class Template;
}  // namespace engine

class Base;
class BattleCameraScroll;
class BattleEventSink;
class BattleHost;
class BattleStart;
class BattleTimer;
class BattleTimerEndless;
class BattleTutorial;
class BgFarCamera;
class BtnReCharge;
class BtnSkill;
class BtnSummon;
class EnergyGage;
class GameOverUi;
class LoseUi;
class HpBarUnit;
class ProjectileControl;
class ParticleControl;
class Unit;
class WinUi;
struct BonusAbilityTableData;
struct EndlessDifficultyTableData;

// The controller of the battle scene: one lives in that scene and dies with it. It reads the stage the
// player chose, builds the battlefield (bases, spawn lines, buttons, pools, the tower), runs the battle
// state machine (start, play, pause and resume, win, loss, game over, continue and retry, the ways back
// to the lobby), owns the pools and the lists of units in play, spawns units and drives the enemy
// waves. Every other battle object reaches it through Instance().
//
// Battle operations act only while battleState is PLAY; SetBattleState stores the state first and then
// runs the state's entry action. Everything runs in the engine's frame loop on one thread; the lists of
// units in play are walked by index up to the length they had when the walk began, so a spawn during a
// walk lands behind its end, and units leave the lists only from their own routines.
class BattleManager : public engine::Component, public BattleRoutineDriver {
  public:
    // Tag and physics-layer names of the two teams and their bases.
    static constexpr const char* tagNameAlliance = "ALLIANCE";
    static constexpr const char* tagNameEnemy = "ENEMY";
    static constexpr const char* tagNameBaseAlliance = "BASEALLIANCE";
    static constexpr const char* tagNameBaseEnemy = "BASEENEMY";

    static constexpr const char* resPathBattleBg = "MultipleSprite/BattleBg/BattleBgWorld_{0}";
    static constexpr const char* resPathBaseAlliance = "Battle/Base/AllianceBase_{0}";
    static constexpr const char* resPathBaseEnemy = "Battle/Base/EnemyBase_{0}";
    static constexpr const char* resPathBaseEnemyInfinite = "Battle/Base/EnemyBaseInfinite_{0}";
    static constexpr const char* resPathBattleUnit = "Battle/Unit/{0}";
    static constexpr const char* resPathProjectile = "Battle/Projectile/{0}";
    static constexpr const char* resPathHpBarBase = "Battle/HpBar/HpBarBase";
    static constexpr const char* resPathHpBarUnit = "Battle/HpBar/HpBarUnit";
    static constexpr const char* sortingLayerName = "SpawnLine_{0}";
    static constexpr const char* tostWaveMsg = "WAVE {0}";

    // Hit points of the endless enemy base, which never falls.
    static constexpr std::int32_t ENDLESS_BASE_HP = 10000;
    // Allied units in play at which summoning stops.
    static constexpr int MAX_ALLIANCE_UNIT_NUM = 60;

    // The controller of the loaded battle scene, or nullptr when none is loaded.
    static BattleManager* Instance();

    // ---- The selection the battle is built from ----
    eDungeonType dungonType = eDungeonType::NONE;
    std::int32_t worldIndex = 0;
    std::int32_t worldNum = 0;
    std::int32_t stageIndex = 0;
    std::int32_t stageNum = 0;
    bool isEndlessMode = false;
    const EndlessDifficultyTableData* endlessTableData = nullptr;
    std::vector<eUnitName> bossName;
    std::vector<std::int32_t> bossLevel;
    std::vector<std::int32_t> bossSpawnPerHp;
    bool isBossSpawn = true;
    eUnitName towerName = eUnitName::NONE;
    std::int32_t towerLevel = 0;
    bool isShowTutorial = false;

    // ---- State and layout ----
    eBattleState battleState = eBattleState::INIT;
    float mapWidth = 15.36f;
    float mapHeight = 6.4f;
    eResolutionType resolutionType = eResolutionType::Resolution4_3;
    engine::Vec3 resetPos{0.0f, -15.0f, 0.0f};
    Base* scBaseAlliance = nullptr;
    Base* scBaseEnemy = nullptr;

    // ---- Scene references, set by the scene's builder ----
    engine::Node* trProjectileObjs = nullptr;
    engine::Node* trUnitObjs = nullptr;
    engine::Node* trBaseObjs = nullptr;
    engine::Node* trHpBarObjs = nullptr;
    engine::Node* trEffectObjs = nullptr;
    engine::Node* trBtnSummonObjs = nullptr;
    engine::Node* trBtnSKillObjs = nullptr;
    BtnReCharge* scBtnReCharge = nullptr;
    EnergyGage* scEnergyGage = nullptr;
    BattleTimer* scBattleTimer = nullptr;
    BattleTimerEndless* scBattleTimerEndless = nullptr;
    engine::SpriteRenderer* sprBattleBgFar = nullptr;
    engine::SpriteRenderer* sprBattleBgGround = nullptr;
    BattleStart* scBattleStart = nullptr;
    engine::Node* objSpeed = nullptr;
    engine::CanvasScaler* canvasScaler = nullptr;
    engine::Node* rTrans_TopUI = nullptr;
    engine::Node* rTrans_BotUI = nullptr;
    BattleCameraScroll* scBattleCameraScroll = nullptr;
    BgFarCamera* scBgFarCamera = nullptr;
    WinUi* scWinUi = nullptr;
    LoseUi* scLoseUi = nullptr;
    GameOverUi* scGameOverUi = nullptr;
    engine::Node* trPanelPause = nullptr;
    engine::Node* trImgTutorialArrow = nullptr;
    // The tutorial routine of the first stage and its state.
    BattleTutorial* scBattleTutorial = nullptr;

    std::vector<BtnSummon*> listScBtnSummon;
    std::vector<BtnSkill*> listScBtnSkill;

    // ---- Pools and spawning ----
    int baseCreateUnitCountAlliance = 1;
    int baseCreateUnitCountEnemy = 1;
    std::map<eUnitName, std::shared_ptr<const engine::Template>> dicLoadBaseUnitObj;
    std::map<eUnitName, std::vector<Unit*>> dicUnitAlliancePool;
    std::map<eUnitName, std::vector<Unit*>> dicUnitEnemyPool;
    std::map<eUnitName, int> dicUnitSpawnAllianceCount;
    std::vector<Unit*> listSpawnUnitAlliance;
    std::vector<Unit*> listSpawnUnitEnemy;
    bool isMaxUnitSummon = false;
    std::array<engine::Vec3, 6> listSpawnPosAlliance{};
    std::array<engine::Vec3, 6> listSpawnPosEnemy{};
    int spawnIndexAlliance = 0;
    int spawnIndexEnemy = 0;
    int normalUnitSpanwLineCount = 5;
    int fixSpawnLineNum = 5;

    // ---- Projectiles ----
    int baseCreateProjectileCount = 2;
    std::map<eProjectileType, std::shared_ptr<const engine::Template>> dicLoadBaseProjectileObj;
    std::map<eProjectileType, std::vector<ProjectileControl*>> dicProjectilePool;
    // Steps the flights that depend on no other routine (see ProjectileControl), only while they fly.
    // Started with the pools.
    BattleRoutineGroup projectileRoutines;

    // ---- Enemy waves ----
    std::vector<WaveData> listEnemyWaveData;
    BattleRoutine ien_EnemyWave;
    std::int32_t m_nWaveIndexContinue = 0;
    float m_fDeltaTimeEnemyWaveContinue = 0.0f;

    // ---- Unit health bars ----
    std::vector<HpBarUnit*> listHpBarUnitPool;

    // ---- Button check ----
    BattleRoutine ien_CheckBtnDisable;

    // ---- Effect pools (battle/EffectPool.cpp) ----
    static constexpr const char* resPathEffect = "Effect/{0}";
    int baseCreateEffectCount = 1;
    std::map<eEffect, std::shared_ptr<const engine::Template>> dicEffectBaseObj;
    std::map<eEffect, std::vector<ParticleControl*>> dicEffectPool;
    EffectPlayList listNowPlayEffect;
    // Steps the routines of the effects that play; a parked effect is not in it. Started with the pools.
    BattleRoutineGroup effectRoutines;

    // ---- Player skills (battle/SkillAct.cpp) ----
    BattleRoutine ien_CheckSkillSnowStom;
    float deltaTimeCheckSkillSnowStom = 0.0f;
    BattleRoutine ien_CheckResetBgColor;
    float deltaTimeResetBgColor = 0.0f;

    BattleManager() = default;
    ~BattleManager() override;

    // ---- Reports and the application around the battle ----

    // nullptr reports nowhere. The sink must outlive the battle or be removed first.
    void SetEventSink(BattleEventSink* sink);
    BattleEventSink& Events() const;
    void SetHost(BattleHost* host) { host_ = host; }
    // Sounds and toasts are reported and, while this is on (the default), also played by the sound
    // manager and shown by the toast manager. Headless runs and tests keep them to the reports.
    void SetShellOutput(bool on) { shellOutput_ = on; }

    // ---- State machine ----

    // Reads the selection from GameData and enters INIT (set-up, then START). Runs once, at the
    // controller's start; a test may call it directly.
    void ReadSelection();
    void SetBattleState(eBattleState state);
    // The start animation has ended: PLAY, and the waves start.
    void SetBattleStartState();
    // A fallen base's fall animation has ended: the result of the current end state.
    void ShowBattleResultUI();
    // Same stage again without leaving the scene (from the lose screen).
    void Retry();
    void GotoMainScene();
    void GotoMainSceneWin();
    void GotoMainSceneGameOver();
    // Re-applies the screen-dependent layout.
    void BattleChangeResolution();
    // The interface's scaler, given by whoever builds the canvas after the controller woke: it follows
    // the screen's rule from the first frame, not only after a resize.
    void SetCanvasScaler(engine::CanvasScaler* scaler);
    // The back key, the pause button and the application going to the background: pause, only in PLAY.
    void RequestPause();

    // ---- Tutorial ----

    // From the first hint again; also after a retry.
    void StartTutorial();
    void StopTutorial();

    // ---- Pools and spawning ----

    void CreateAllianceUnitPool();
    void CreateEnemyPool();
    void CreateEnemyUnitPool(const std::vector<eUnitName>& listEnemy);
    void InitSpawnPos();
    void SpawnAlliance(eUnitName name);
    void SpawnEnemy(eUnitName name, const BattleUnitData& data, bool isEnemyBoss);
    void RemoveSpawnUnitList(Unit& unit);
    engine::Vec3 GetSpawnPos(eUnitTeam team, eUnitName name);
    const std::string& GetSpawnSortingLayerName(eUnitTeam team, eUnitName name) const;
    int GetUnitSpawnAllianceCount(eUnitName name) const;
    void ResetUnitSpawnAllianceCount(eUnitName name);
    // nullptr when no allied unit is in play.
    const std::vector<Unit*>* getListSpawnUnitAlliance() const;
    int GetSpawnUnitTotalCountAlliance() const { return static_cast<int>(listSpawnUnitAlliance.size()); }
    int GetSpawnUnitTotalCountEnemy() const { return static_cast<int>(listSpawnUnitEnemy.size()); }
    bool GetIsMaxUnitSummon() const { return isMaxUnitSummon; }
    engine::Vec3 ResetPos() const { return resetPos; }
    // A new id for a unit entering play.
    std::int32_t NextSpawnId() { return ++lastSpawnId_; }

    // ---- Enemy waves, bosses and the tower ----

    void LoadEnemyWaveData();
    void StartEnemyWave();
    void ContinueEnemyWave();
    void StopEnemyWave();
    int LoadEnemyWaveDataEndless(std::int32_t _stageIndex, int _phaseTotalCount, int _loopCount);
    void SpawnBoss(int _bossIdx);
    void SpawnBossEffect();
    void SpawnTower();

    // ---- Unit health bars ----

    void CreateHpBarUnitPool();
    void ShowHpBarUnit(Unit& _scUnit);
    void HideHpBarUnitAll();

    // ---- Buttons ----

    void InitBtnReCharge();
    void ContinueBtnReCharge();
    void InitBtnSummon();
    void CheckBtnDisableStart();
    void CheckBtnDisableStop();
    // The skill buttons from the player's two chosen battle skills, in slot order.
    void InitBtnSkill();

    // ---- Player skills ----

    // Casts a skill at the caster's level figures; the skill buttons are the callers.
    void SkillAct(eSkillName skillName, float duration, float skillValue1, float skillValue2);
    // The snowstorm strikes 0.5 s after its cast; a new cast replaces a pending strike.
    void StartCheckSkillSnowStom(float duration, float skillValue1, float skillValue2);
    void StopCheckSkillSnowStom();
    void SkillApplaySnowStom(float duration, float skillValue1, float skillValue2);
    // Tints both backgrounds for the skill and back to white after `duration` seconds.
    void StartCheckResetBgColor(eSkillName skillName, float duration);
    void StopCheckResetBgColor();
    void BgColorChange(eSkillName skill);
    void ResetBgColor();
    void StartSoundWhirlwind();
    void StopSoundWhirlwind();

    // ---- Unit skills, bonus abilities ----

    // Applies one unit skill to one unit, only in PLAY. A knock-back deals damage only when `skDuration`
    // is the continue offer's CONTINUE_DAMAGE_NUM.
    void UnitSkillApply(Unit& unit, eUnitSkill unitSkill, float skDuration, float skTemp);
    static eBonusAbilityType GetBonusAbilityType(eBonusAbility ability);
    // The on-attack roll of an attacker. A power-up or haste that fires goes onto the attacker at once
    // and answers false; any other skill that fires answers true, for the caller to put on its targets.
    bool IsUnitSkillApplyCheck(Unit& unit);
    // The unit-wide check of a gun shot and of an arrow fired at a base: a drain slot passes at once,
    // otherwise the shock slots roll their chances in order until one comes up. Once it passes, every
    // shock slot of the shot goes off, so a unit with a drain ability shocks with every such hit.
    bool IsBonusAbilityApplyCheck(const Unit& unit);
    // Slot nIdx is of kind `type` (DRAIN, or SHOCK with its chance coming up).
    bool IsBonusAbilityApplyCheck(const Unit& unit, int nIdx, eBonusAbilityType type);
    // The same over a copy of the slots (a projectile's, whose shooter may have left play).
    bool IsBonusAbilityApplyCheck(const std::array<eBonusAbility, 3>& slots, int nIdx,
                                  eBonusAbilityType type);
    // One drain (heals `unit` from the damage `tempValue`), shock (a second hit of `tempValue` on `unit`
    // that stuns, or on `base`) or bomb (the blast of the dying `unit` with attack `tempValue`).
    void BonusAbilityApply(eBonusAbility ability, Unit* unit, Base* base, std::int32_t tempValue);
    // The UNITSTAT slots raise a newly made allied unit's attack, hit points and walk speed.
    void BonusAbilityApplyStat(Unit& unit);

    // ---- Attacks: area hits, heal search, projectiles ----

    // The wide strike of a melee unit's clip: everything opposing from its own x over dmgRange.
    void SetMeleeWideDamage(Unit& scUnit);
    void ApplyMeleeWideDamageEnemy(Unit& scUnit, bool isActSkill);
    void ApplyMeleeWideDamageAlliance(Unit& scUnit, bool isActSkill);
    // The burst of an area projectile over [hitPos.x - |dmgRange|, hitPos.x + |dmgRange|]. An allied
    // shot works with the bonus slots it was fired with; `scShotUnit` (nullptr once gone) is healed by
    // its drain.
    void SetRangeWideDamage(eUnitTeam team, engine::Vec3 hitPos, std::int32_t atk, float dmgRange,
                            eUnitSkill unitSkill, float skDuration, float skTemp, bool isActSkill,
                            Unit* scShotUnit, const std::array<eBonusAbility, 3>& bonusAbility);
    void ApplyRangeWideDamageEnemy(float stPos, float enPos, std::int32_t atk, eUnitSkill unitSkill,
                                   float skDuration, float skTemp, bool isActSkill, Unit* scShotUnit,
                                   const std::array<eBonusAbility, 3>& bonusAbility);
    void ApplyRangeWideDamageAlliance(float stPos, float enPos, std::int32_t atk, eUnitSkill unitSkill,
                                      float skDuration, float skTemp, bool isActSkill);
    // The most hurt unit of `team` within |atkRange| of centerPos on either side, healers left out; the
    // earlier summoned among equals; nullptr when nobody there is hurt.
    Unit* SearchHealUnit(eUnitTeam team, engine::Vec3 centerPos, float atkRange) const;
    Unit* SearchHealUnitAlliance(float stPos, float enPos) const;
    Unit* SearchHealUnitEnemy(float stPos, float endPos) const;

    void CreateProjectilePool();
    // Fires the first free projectile of the type (the pool grows when all are in flight).
    void ProjectileFire(eProjectileType type, engine::Vec3 shotPos, Unit& scUnit, Unit* scUnitHealTarget,
                        bool isActSkill);
    // Every projectile in flight back to its pool (a retry starts on an empty field).
    void ResetAllProjectile();

    // ---- Effects and sounds ----

    // Every effect is reported where it starts to play. A play time of 0 keeps the template's own.
    void CreateEffectPool();
    void EffectPlayNormal(eEffect _effect, engine::Vec3 _drawPos, float _playTime, bool _bReverse = false);
    // Follows the unit (a stun its health-bar anchor) until the play time ends or the unit dies.
    void EffectPlayFollow(eEffect _effect, Unit& _scUnitTarget, float _playTime);
    void EffectPlayFollowObj(eEffect _effect, engine::Node& _trDrawPos, float _playTime);
    // A lasting mark on the unit; the caller keeps it and ends it with its ResetParticle().
    ParticleControl* EffectPlayUnitBuff(eEffect _effect, Unit& _scUnitTarget);
    // The whirlwind skill's blast: always the first object of its pool, started afresh.
    void EffectPlayWhirlwind(float _skillValue1, float _skillValue2);
    // The impact of a projectile on `_scUnitTarget` (may be nullptr for one that hit a base) at
    // `_drawPos`.
    void PlayProjectileHitEffect(eProjectileType _projectileType, Unit* _scUnitTarget, engine::Vec3 _drawPos);
    // Each effect is listed once, however often it is started again.
    void AddListNowPlayEffect(ParticleControl& _sc);
    void RemoveNowPlayEffect(ParticleControl& _sc);
    // A pooled effect has become busy or free (its isUseAble): its pool keeps track of the free ones.
    void MarkEffectUseAble(const ParticleControl& _sc);
    // Cuts every playing effect short (end of battle, continue, retry).
    void RemoveAllNowPlayEffect();
    void PlaySoundEffect(eSound sound);
    // One of the sound's recorded variants, picked here from the run's random numbers whether or not
    // sound is played, so that a battle goes the same way with and without a sound device.
    void PlaySoundEffectRandom(eSound sound);
    void PlayBgm(eSound sound, bool loop = true);
    void ShowToast(std::string_view text, float seconds);

    // The stage battle stats of an enemy kind at a level (its UnitData of that level).
    static BattleUnitData EnemyBattleData(eUnitName name, std::int32_t level);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void StepRoutines() override;

  private:
    enum class WaveRoutine { None, Story, Continue, Endless };

    // Creation step: frame rate, registration, screen-dependent layout.
    void CreationStep();
    void Init();
    void CreateBattleBg();
    void CreateBaseAlliance();
    void CreateBaseEnemy();
    Base& MakeBase(const std::string& resPath, std::int32_t hp, engine::Vec3 pos);
    void SetBattleStartStateEntry();
    void SetBattleResultState();
    void SetContinueState();
    void SetPauseState();
    void SetResumeState();
    // Reports the end of the battle and hands over to the host.
    void LeaveBattle(eMainState mainState, bool openResult, int stars);

    Unit& MakeUnit(eUnitName name, eUnitTeam team);
    ProjectileControl& MakeProjectile(eProjectileType type);
    // The table row of a bonus ability, or nullptr (logged) when the table lacks it.
    const BonusAbilityTableData* BonusAbilityRow(eBonusAbility ability) const;
    void PrepareAllianceUnit(Unit& unit, eUnitName name);
    Unit* TakeFree(std::vector<Unit*>& pool) const;
    void AdvanceSpawnIndex(int& index) const;

    void StartWaveRoutine(WaveRoutine kind);
    void StepEnemyWave();
    void StepEnemyWaveEndless();
    void StartEnemyWaveEndless();
    void SpawnWaveEntry(const WaveData& entry, bool isBoss);

    void StepCheckBtnDisable();

    ParticleControl& TakeFreeEffect(eEffect _effect);
    // One more object of the kind, parked free at the end of its pool.
    ParticleControl& MakeEffect(eEffect _effect);
    void StepCheckSkillSnowStom();
    void StepCheckResetBgColor();

    BattleEventSink* events_ = nullptr;
    BattleHost* host_ = nullptr;
    bool selectionRead_ = false;
    // The battle is being left: the result is recorded once, however often the exit is asked for.
    bool leaving_ = false;
    bool shellOutput_ = true;
    // The application going to the background pauses a battle in play; a new window shape re-applies
    // the screen-dependent layout.
    int appPauseListener_ = 0;
    int appResizeListener_ = 0;
    std::int32_t lastSpawnId_ = 0;
    std::array<std::string, 6> spawnLayerNames_;

    WaveRoutine waveRoutine_ = WaveRoutine::None;
    int waveIndex_ = 0;
    float waveTime_ = 0.0f;
    // Endless phases.
    int phaseIndex_ = 0;
    int phaseTotalCount_ = 0;
    int loopCount_ = 0;
    bool phaseDelayMode_ = false;
    float phaseDelayTime_ = 0.0f;
    float phaseDelay_ = 0.0f;
    int bossEntryIndex_ = -1;

    float deltaTimeCheckBtnDisable_ = 0.0f;
    // The figures of the pending snowstorm strike.
    float snowStomDuration_ = 0.0f;
    float snowStomValue1_ = 0.0f;
    float snowStomValue2_ = 0.0f;
    float resetBgColorDuration_ = 0.0f;

    // Per effect kind: its list in dicEffectPool, and a bit per pooled object, set while it is free, so
    // that a play takes the first free object without looking at the busy ones.
    struct EffectKindPool {
        std::vector<ParticleControl*>* objects = nullptr;
        std::vector<std::uint64_t> free;
    };
    std::array<EffectKindPool, EnumCount<eEffect>()> effectKindPools_;
    EffectKindPool& EffectKind(eEffect _effect);
};
