/*
 * Runs one skill slot: Init copies the figures from the player's SkillData and starts a cool-down,
 * and a click in PLAY starts it again and passes the figures to BattleManager::SkillAct.
 * StepRoutines adds the frame time to deltaTimeCoolTime until it reaches coolTime. While
 * isCoolTime is true a click is reported as refused and plays the error sound. A skillName of NONE
 * marks an empty slot, which the input and state methods skip.
 */
#include "battle/BtnSkill.h"

#include <string>

#include "battle/BattleEventSink.h"
#include "battle/BattleLabel.h"
#include "battle/BattleManager.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/SkillData.h"
#include "progress/UserMain.h"
#include "shell/ui/StaticUtils.h"

void BtnSkill::Awake() {
    tr = &Owner();
    StartRoutineDriver(Owner().Id());
}

void BtnSkill::Init(eSkillName _skillName, std::shared_ptr<const engine::Sprite> _sprite) {
    // A cool-down left from an earlier skill must not go on stepping, or it would later hide the
    // cool-down image that SetEmpty shows.
    ien_SkillCoolTime.Stop();
    skillName = _skillName;
    isCoolTime = false;
    if (skillName == eSkillName::NONE) {
        SetEmpty();
        return;
    }
    const SkillData* data = UserMain::Instance().get_SkillData(skillName);
    if (!data) {
        engine::Log::Error("battle skill slot " + std::to_string(slotIndex) + ": the player does not own " +
                           std::string(EnumName(skillName)) + "; the slot stays empty");
        // Back to NONE, so that the later calls treat an unowned skill exactly like an empty slot.
        skillName = eSkillName::NONE;
        SetEmpty();
        return;
    }
    coolTime = data->coolTime();
    duration = data->duration();
    skillValue1 = data->value1();
    skillValue2 = data->value2();
    if (imgIconSkill) imgIconSkill->SetSprite(std::move(_sprite));
    BattleLabel::SetShown(imgIconSkill, true);
    BattleLabel::SetShown(imgDisable, false);
    StartCoolTime();
}

void BtnSkill::SetEmpty() {
    coolTime = duration = skillValue1 = skillValue2 = 0.0f;
    BattleLabel::SetShown(imgIconSkill, false);
    BattleLabel::SetShown(imgDisable, true);
    BattleLabel::SetShown(imgCoolTime, true);
    if (imgCoolTime) imgCoolTime->SetFillAmount(1.0f);
    BattleLabel::SetShown(textCoolTime, false);
}

void BtnSkill::OnBtnSkill(int type) {
    if (skillName == eSkillName::NONE) return;
    // A finger held while the battle changes state still gets its button back to size on release.
    if (type == 1) {
        press_.Set(tr, false);
        return;
    }
    BattleManager* manager = BattleManager::Instance();
    if (!manager || manager->battleState != eBattleState::PLAY) return;
    if (type == 0) {
        press_.Set(tr, true);
        return;
    }
    if (type != 2) return;
    manager->Events().OnInput("skill", slotIndex, !isCoolTime);
    if (isCoolTime) {
        manager->PlaySoundEffect(eSound::Common_button_cannot);
        return;
    }
    // The cool-down begins before the skill acts, so the button is already marked as used when
    // SkillAct runs.
    StartCoolTime();
    manager->SkillAct(skillName, duration, skillValue1, skillValue2);
}

// isCoolTime and deltaTimeCoolTime are kept on purpose: SetContinueState needs both. A 10 s
// cool-down stopped at 3 s goes on from 3 s and has 7 s left.
void BtnSkill::SetDisableState() {
    if (skillName == eSkillName::NONE) return;
    ien_SkillCoolTime.Stop();
    if (imgCoolTime) imgCoolTime->SetFillAmount(1.0f);
    BattleLabel::SetShown(imgCoolTime, true);
    BattleLabel::SetShown(textCoolTime, false);
    BattleLabel::SetShown(imgDisable, true);
}

void BtnSkill::SetRetryState() {
    if (skillName == eSkillName::NONE) return;
    HideCoolTime();
    BattleLabel::SetShown(imgDisable, false);
    StartCoolTime();
}

void BtnSkill::SetContinueState() {
    if (skillName == eSkillName::NONE) return;
    BattleLabel::SetShown(imgCoolTime, false);
    BattleLabel::SetShown(textCoolTime, false);
    BattleLabel::SetShown(imgDisable, false);
    // A skill that was ready when the battle stopped is ready again at once, with no new
    // cool-down.
    if (isCoolTime) ContinueCoolTime();
}

void BtnSkill::HideCoolTime() {
    ien_SkillCoolTime.Stop();
    isCoolTime = false;
    BattleLabel::SetShown(imgCoolTime, false);
    BattleLabel::SetShown(textCoolTime, false);
}

void BtnSkill::StartCoolTime() {
    deltaTimeCoolTime = 0.0f;
    ContinueCoolTime();
}

// Leaves deltaTimeCoolTime alone, which is the whole difference from StartCoolTime. The immediate
// step counts the current frame's time and updates the full image set just above.
void BtnSkill::ContinueCoolTime() {
    isCoolTime = true;
    if (imgCoolTime) imgCoolTime->SetFillAmount(1.0f);
    BattleLabel::SetShown(imgCoolTime, true);
    BattleLabel::SetShown(textCoolTime, true);
    ien_SkillCoolTime.Start();
    StepCoolTime();
}

void BtnSkill::StepCoolTime() {
    deltaTimeCoolTime += engine::FrameClock::Instance().DeltaTime();
    BattleLabel::ShowCoolDown(textCoolTime, imgCoolTime, coolTime, deltaTimeCoolTime);
    // Time beyond the end is dropped: with coolTime 10, a step from 9.99 to 10.01 finishes, and
    // the next cool-down starts at 0.
    if (deltaTimeCoolTime < coolTime) return;
    HideCoolTime();
}

void BtnSkill::StepRoutines() {
    if (ien_SkillCoolTime.Due()) StepCoolTime();
}
