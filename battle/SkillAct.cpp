// The battle manager's side of the player's battle skills: casting each of the five skills, the
// snowstorm's delayed strike and the background tint that goes with three of them.
#include <cmath>
#include <cstdint>
#include <string>

#include "battle/Base.h"
#include "battle/BattleCameraScroll.h"
#include "battle/BattleEventSink.h"
#include "battle/BattleManager.h"
#include "battle/BtnSkill.h"
#include "battle/Unit.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "progress/UserMain.h"
#include "shell/ui/SoundManager.h"
#include "shell/ui/StaticUtils.h"

namespace {

constexpr const char* kSkillIconSheet = "MultipleSprite/UiBattle/UiBattle";
constexpr float kSnowStomStrikeDelay = 0.5f;
constexpr float kSnowStomTintSeconds = 5.0f;
constexpr float kContaminationTintSeconds = 3.0f;
constexpr float kLightningTintSeconds = 1.0f;
// The contamination artwork is one ground tile wide; copies are laid edge to edge along the field.
constexpr float kContaminationWidth = 10.24f;

// The units of a list that are neither dying nor free. The list is walked up to the length it had when
// the walk began: nothing a skill does adds units, and units leave play only from their own routines.
template <class F>
void ForEachLive(const std::vector<Unit*>& units, F&& action) {
    const std::size_t count = units.size();
    // The second bound is checked afresh at each step, so the index stays valid even if an action
    // shortens the list.
    for (std::size_t i = 0; i < count && i < units.size(); ++i)
        if (units[i]->IsLive()) action(*units[i]);
}

}  // namespace

// Rebuilds the button list from scratch, so it can run again for a new battle. Slots count only
// the children that carry a BtnSkill: if child 0 has none, child 1 becomes slot 0.
void BattleManager::InitBtnSkill() {
    listScBtnSkill.clear();
    if (!trBtnSKillObjs) return;
    // Setting the sheet, looking up sprites and resetting the sheet all hang on this one flag,
    // which keeps the set and the reset paired. Without the sheet the buttons still get their
    // skills.
    const bool icons = engine::Resources::Instance().Exists(kSkillIconSheet);
    if (icons)
        StaticUtils::SetMultipleSprite(kSkillIconSheet);
    else
        engine::Log::Error(std::string("the skill icon sheet ") + kSkillIconSheet +
                           " is missing; skill buttons show no icons");
    const std::vector<eSkillName>& chosen = UserMain::Instance().selectedSillInfoList();
    for (std::size_t i = 0; i < trBtnSKillObjs->ChildCount(); ++i) {
        BtnSkill* button = trBtnSKillObjs->Child(i)->GetComponent<BtnSkill>();
        if (!button) continue;
        const std::size_t slot = listScBtnSkill.size();
        button->slotIndex = static_cast<int>(slot);
        listScBtnSkill.push_back(button);
        // A player with fewer chosen skills than buttons leaves the rest at NONE with no icon:
        // with one skill chosen, slot 1 is empty.
        const eSkillName name = slot < chosen.size() ? chosen[slot] : eSkillName::NONE;
        button->Init(name, icons && name != eSkillName::NONE ? StaticUtils::GetMultipleSprite(EnumName(name))
                                                             : nullptr);
    }
    if (icons) StaticUtils::ResetMultipleSprite();
}

// The two values change meaning with the skill. For the snowstorm they are damage and slow
// strength, for lightning the first is damage, and for the giantizer and contamination the first
// is the strength handed to the unit effect. The whirlwind passes both to its effect.
void BattleManager::SkillAct(eSkillName skillName, float duration, float skillValue1, float skillValue2) {
    // The fraction is dropped, so 12.9 strikes for 12.
    const auto damage = static_cast<std::int32_t>(skillValue1);
    switch (skillName) {
        case eSkillName::WHIRLWIND:
            EffectPlayWhirlwind(skillValue1, skillValue2);
            // Marks left by an earlier whirlwind are wiped from live enemies and their base, so
            // this cast starts with none of them marked.
            ForEachLive(listSpawnUnitEnemy, [](Unit& unit) { unit.isHitWhirlwind = false; });
            if (scBaseEnemy) scBaseEnemy->isHitWhirlwind = false;
            StartSoundWhirlwind();
            break;
        case eSkillName::SNOWSTORM: {
            // A battle built without a camera (tests, tools) sees the storm over the middle of the field.
            if (scBattleCameraScroll)
                EffectPlayFollowObj(eEffect::Snowstorm, scBattleCameraScroll->Owner(), 0.0f);
            else
                EffectPlayNormal(eEffect::Snowstorm, {mapWidth * 0.5f, mapHeight * 0.5f, 0.0f}, 0.0f);
            // No damage is dealt during the cast itself: the values are stored and the strike
            // follows after kSnowStomStrikeDelay. The tint runs on its own fixed time, whatever
            // the skill's duration.
            StartCheckSkillSnowStom(duration, skillValue1, skillValue2);
            StartCheckResetBgColor(skillName, kSnowStomTintSeconds);
            PlaySoundEffect(eSound::Buttonskill_snowstorm);
            break;
        }
        case eSkillName::GIANTIZER:
            ForEachLive(listSpawnUnitAlliance, [this, duration, skillValue1](Unit& unit) {
                UnitSkillApply(unit, eUnitSkill::POWERUP, duration, skillValue1);
                EffectPlayFollow(eEffect::Giantizer, unit, 0.0f);
            });
            break;
        case eSkillName::CONTAMINATION: {
            const engine::Vec3 base = scBaseAlliance && scBaseAlliance->tr ? scBaseAlliance->tr->Position()
                                                                           : engine::Vec3{2.7f, 2.7f, 0.0f};
            // Rounding up covers the last partial tile: a map 25 wide needs 2.44 tiles and gets 3
            // copies, at offsets 0, 10.24 and 20.48 from the allied base.
            const int copies = static_cast<int>(std::ceil(mapWidth / kContaminationWidth));
            for (int i = 0; i < copies; ++i)
                EffectPlayNormal(eEffect::Contamination,
                                 {base.x + static_cast<float>(i) * kContaminationWidth, base.y, 0.0f}, 0.0f);
            ForEachLive(listSpawnUnitEnemy, [this, duration, skillValue1](Unit& unit) {
                UnitSkillApply(unit, eUnitSkill::POISON, duration, skillValue1);
            });
            StartCheckResetBgColor(skillName, kContaminationTintSeconds);
            PlaySoundEffect(eSound::Buttonskill_contamination);
            break;
        }
        case eSkillName::LIGHTNING: {
            ForEachLive(listSpawnUnitEnemy, [this, duration, damage](Unit& unit) {
                // The stun goes on before the damage. A unit killed by the strike drops its timed
                // effects in Unit::set_hp, so the stun cannot outlast it.
                UnitSkillApply(unit, eUnitSkill::STUN, duration, 0.0f);
                EffectPlayNormal(eEffect::Lightning, unit.Position(), 0.0f);
                unit.Damage(damage);
            });
            if (scBaseEnemy && scBaseEnemy->tr) {
                EffectPlayNormal(eEffect::Lightning, scBaseEnemy->tr->Position(), 0.0f);
                scBaseEnemy->Damage(damage);
            }
            if (scBattleCameraScroll) scBattleCameraScroll->SetShakeCamera();
            // A strike that felled the base has ended the battle, whose end leaves the background white.
            if (battleState == eBattleState::PLAY) StartCheckResetBgColor(skillName, kLightningTintSeconds);
            PlaySoundEffect(eSound::Buttonskill_lightning);
            break;
        }
        case eSkillName::NONE:
            break;
    }
}

// A new cast during the delay replaces the stored values and starts the wait over, so the pending
// strike of the earlier cast is lost.
void BattleManager::StartCheckSkillSnowStom(float duration, float skillValue1, float skillValue2) {
    StopCheckSkillSnowStom();
    snowStomDuration_ = duration;
    snowStomValue1_ = skillValue1;
    snowStomValue2_ = skillValue2;
    deltaTimeCheckSkillSnowStom = 0.0f;
    ien_CheckSkillSnowStom.Start();
    // Stepping at once counts the casting frame's own time toward the delay. With frames of 0.25
    // seconds the strike lands one frame after the cast.
    StepCheckSkillSnowStom();
}

void BattleManager::StopCheckSkillSnowStom() {
    ien_CheckSkillSnowStom.Stop();
}

void BattleManager::StepCheckSkillSnowStom() {
    deltaTimeCheckSkillSnowStom += engine::FrameClock::Instance().DeltaTime();
    if (deltaTimeCheckSkillSnowStom < kSnowStomStrikeDelay) return;
    // Stopped before striking, so one cast lands one strike.
    ien_CheckSkillSnowStom.Stop();
    SkillApplaySnowStom(snowStomDuration_, snowStomValue1_, snowStomValue2_);
}

void BattleManager::SkillApplaySnowStom(float duration, float skillValue1, float skillValue2) {
    const auto damage = static_cast<std::int32_t>(skillValue1);
    // The list is read at the moment of the strike, not of the cast: enemies that appeared during
    // the delay are hit, and those that died in it are passed over.
    ForEachLive(listSpawnUnitEnemy, [this, duration, skillValue2, damage](Unit& unit) {
        UnitSkillApply(unit, eUnitSkill::SLOW, duration, skillValue2);
        unit.Damage(damage);
    });
    if (scBaseEnemy) scBaseEnemy->Damage(damage);
}

// The newest tint wins along with its time. Lightning cast during a snowstorm's 5 seconds replaces
// the colour and clears it after 1 second, without returning to the snowstorm's.
void BattleManager::StartCheckResetBgColor(eSkillName skillName, float duration) {
    BgColorChange(skillName);
    StopCheckResetBgColor();
    resetBgColorDuration_ = duration;
    deltaTimeResetBgColor = 0.0f;
    ien_CheckResetBgColor.Start();
    StepCheckResetBgColor();
}

void BattleManager::StopCheckResetBgColor() {
    ien_CheckResetBgColor.Stop();
}

void BattleManager::StepCheckResetBgColor() {
    deltaTimeResetBgColor += engine::FrameClock::Instance().DeltaTime();
    if (deltaTimeResetBgColor < resetBgColorDuration_) return;
    ien_CheckResetBgColor.Stop();
    ResetBgColor();
}

void BattleManager::BgColorChange(eSkillName skill) {
    // Clearing first means a skill without a colour of its own, which takes the default branch,
    // leaves the background untinted.
    ResetBgColor();
    engine::Color tint = StaticUtils::colorReset;
    switch (skill) {
        case eSkillName::SNOWSTORM:
            tint = StaticUtils::colorSnowStorm;
            break;
        case eSkillName::CONTAMINATION:
            tint = StaticUtils::colorContamination;
            break;
        case eSkillName::LIGHTNING:
            tint = StaticUtils::colorLightning;
            break;
        default:
            return;
    }
    if (sprBattleBgFar) sprBattleBgFar->SetColor(tint);
    if (sprBattleBgGround) sprBattleBgGround->SetColor(tint);
}

void BattleManager::ResetBgColor() {
    if (sprBattleBgFar) sprBattleBgFar->SetColor(StaticUtils::colorReset);
    if (sprBattleBgGround) sprBattleBgGround->SetColor(StaticUtils::colorReset);
}

void BattleManager::StartSoundWhirlwind() {
    // The sink hears of the sound even when shell output is off, as in a headless run; playback
    // alone depends on the flag. The stop below reports nothing to the sink.
    events_->OnSound(eSound::Buttonskill_whirlwind_move);
    if (shellOutput_) SoundManager::Instance().StartSoundWhirlwind();
}

void BattleManager::StopSoundWhirlwind() {
    if (shellOutput_) SoundManager::Instance().StopSoundWhirlwind();
}
