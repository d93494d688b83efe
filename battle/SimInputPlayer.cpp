/*
 * Turns a snapshot of the battle into button clicks, once per input phase. Read copies what
 * matters from the manager's buttons and units into a View, Decide chooses from that View, and
 * Play clicks the chosen buttons through their handlers. What carries over between phases is the
 * rotation position and how long each skill has been ready; Restart clears both. A phase chooses a
 * recharge step, one summon or neither, while the skills are judged separately from that choice.
 */
#include "battle/SimInputPlayer.h"

#include "battle/Base.h"
#include "battle/BattleManager.h"
#include "battle/BtnReCharge.h"
#include "battle/BtnSkill.h"
#include "battle/BtnSummon.h"
#include "battle/EnergyGage.h"
#include "battle/Unit.h"
#include "data/TableDataManager.h"
#include "engine/scene/Node.h"

namespace {

constexpr int kClick = 2;

float BaseX(const Base* base, float fallback) {
    return base && base->tr ? base->tr->Position().x : fallback;
}

}  // namespace

void SimInputPlayer::Restart() {
    next_ = 0;
    readyFor_ = {0.0f, 0.0f};
}

// Equal costs keep the lower slot, because a later one must be strictly dearer: costs 50, 80, 80
// with 100 energy give slot 1. The result is -1 when nothing qualifies. The rotation position is
// not touched, so the rotation resumes where it stood once the threat is gone.
int SimInputPlayer::PickDearest(const View& view) {
    int best = -1;
    for (int slot = 0; slot < static_cast<int>(view.summons.size()); ++slot) {
        const View::Summon& summon = view.summons[static_cast<std::size_t>(slot)];
        if (!summon.present || !summon.ready || !summon.fights || summon.cost > view.energy) continue;
        if (best < 0 || summon.cost > view.summons[static_cast<std::size_t>(best)].cost) best = slot;
    }
    return best;
}

// Searches one full circle from next_, which moves only when a slot is returned. With next_ at 4
// of 6 and slot 4 cooling down, slot 5 is returned and next_ becomes (5 + 1) % 6 = 0, so slot 4
// waits for the next round.
int SimInputPlayer::PickRotation(const View& view) {
    const int slots = static_cast<int>(view.summons.size());
    for (int k = 0; k < slots; ++k) {
        const int slot = (next_ + k) % slots;
        const View::Summon& summon = view.summons[static_cast<std::size_t>(slot)];
        if (!summon.present || !summon.ready || summon.cost > view.energyMax) continue;
        // Stopping here, rather than trying a cheaper slot, lets the energy build up for this
        // unit. Slots passed over on the way are tried first again in the next phase, since next_
        // is unchanged.
        if (summon.cost > view.energy) return -1;
        next_ = (slot + 1) % slots;
        return slot;
    }
    return -1;
}

bool SimInputPlayer::SkillWanted(const View& view, int slot) const {
    const View::Skill& skill = view.skills[static_cast<std::size_t>(slot)];
    if (skill.name == eSkillName::NONE || !skill.ready) return false;
    const bool patient = readyFor_[static_cast<std::size_t>(slot)] >= kSkillPatienceSeconds;
    if (skill.name == eSkillName::GIANTIZER)
        return view.enemies > 0 && (view.allies >= kSkillCrowd || (patient && view.allies > 0));
    if (view.enemies >= kSkillCrowd || view.boss || view.threat) return true;
    // The whirlwind also strikes the enemy base, so it is never wasted on an empty lane.
    return patient && (view.enemies > 0 || skill.name == eSkillName::WHIRLWIND);
}

SimInputPlayer::Decision SimInputPlayer::Decide(const View& view, float seconds) {
    Decision decision;
    // Runs before SkillWanted reads these times, so this phase's seconds already count toward the
    // patience. A skill that is cooling down falls back to zero.
    for (std::size_t slot = 0; slot < view.skills.size(); ++slot)
        readyFor_[slot] = view.skills[slot].ready ? readyFor_[slot] + seconds : 0.0f;

    // Safe and the next step can be pressed: the energy is kept for it.
    const bool saving = !view.threat && !view.rechargeAtTop && view.rechargeReady;
    // While saving with too little energy no branch is taken: at 80 energy and a step costing 100,
    // recharge stays false and summon stays -1, so nothing is spent.
    if (saving && view.energy >= view.rechargeCost) {
        decision.recharge = true;
    } else if (view.threat) {
        decision.summon = PickDearest(view);
    } else if (!saving) {
        decision.summon = PickRotation(view);
    }
    for (int slot = 0; slot < static_cast<int>(view.skills.size()); ++slot) {
        if (!SkillWanted(view, slot)) continue;
        decision.skills[static_cast<std::size_t>(slot)] = true;
        // The wait restarts when the cast is decided, whether or not the button then accepts the
        // click.
        readyFor_[static_cast<std::size_t>(slot)] = 0.0f;
    }
    return decision;
}

SimInputPlayer::View SimInputPlayer::Read(const BattleManager& manager) {
    View view;
    for (const BtnSummon* button : manager.listScBtnSummon) {
        if (button->slotIndex < 0 || button->slotIndex >= static_cast<int>(view.summons.size())) continue;
        View::Summon& summon = view.summons[static_cast<std::size_t>(button->slotIndex)];
        summon.present = button->unitName != eUnitName::NONE;
        // Energy is left out on purpose: the rotation waits for a unit that lacks only energy, but
        // passes over one that is not ready. A countLimit of 0 or less means no limit.
        summon.ready = summon.present && !button->isCoolTime &&
                       manager.GetSpawnUnitTotalCountAlliance() < BattleManager::MAX_ALLIANCE_UNIT_NUM &&
                       (button->countLimit <= 0 ||
                        manager.GetUnitSpawnAllianceCount(button->unitName) < button->countLimit);
        summon.cost = button->cost;
        summon.fights =
            summon.present &&
            TableDataManager::Instance().get_UnitTable(button->unitName).m_eUnitType != eUnitType::HEAL;
    }
    for (const BtnSkill* button : manager.listScBtnSkill) {
        if (button->slotIndex < 0 || button->slotIndex >= static_cast<int>(view.skills.size())) continue;
        View::Skill& skill = view.skills[static_cast<std::size_t>(button->slotIndex)];
        skill.name = button->skillName;
        skill.ready = button->skillName != eSkillName::NONE && !button->isCoolTime;
    }
    if (manager.scEnergyGage) {
        view.energy = manager.scEnergyGage->energy();
        view.energyMax = manager.scEnergyGage->max;
    }
    if (const BtnReCharge* recharge = manager.scBtnReCharge) {
        view.rechargeAtTop = recharge->IsTopLevel();
        view.rechargeReady = !view.rechargeAtTop && !recharge->isCoolTime;
        view.rechargeCost = recharge->rechargeLevelUpCost;
    } else {
        // Without a recharge button the policy must not save for a step it can never take, so it
        // is treated as being at the top level.
        view.rechargeAtTop = true;
    }
    const float ally = BaseX(manager.scBaseAlliance, 0.0f);
    const float enemy = BaseX(manager.scBaseEnemy, manager.mapWidth);
    // With the bases at x = 0 and x = 20 the border is near 9: an enemy at 8 is a threat, one at
    // 10 is not. The comparison below relies on the allied base having the smaller x.
    const float near = ally + kThreatShare * (enemy - ally);
    for (const Unit* unit : manager.listSpawnUnitEnemy) {
        if (!unit->IsLive() || unit->unitType == eUnitType::TOWER) continue;
        ++view.enemies;
        view.boss = view.boss || unit->isEnemyBoss;
        view.threat = view.threat || unit->Position().x < near;
    }
    for (const Unit* unit : manager.listSpawnUnitAlliance)
        if (unit->IsLive()) ++view.allies;
    return view;
}

void SimInputPlayer::Play(BattleManager& manager, float seconds) {
    const Decision decision = Decide(Read(manager), seconds);
    if (decision.recharge && manager.scBtnReCharge) manager.scBtnReCharge->OnBtnRecharge(kClick);
    if (decision.summon >= 0)
        for (BtnSummon* button : manager.listScBtnSummon)
            if (button->slotIndex == decision.summon) button->OnBtnSummon(kClick);
    for (BtnSkill* button : manager.listScBtnSkill) {
        // Checked again before each skill, so that once the battle has left PLAY the remaining
        // skills are not clicked.
        if (manager.battleState != eBattleState::PLAY) return;
        const int slot = button->slotIndex;
        if (slot >= 0 && slot < static_cast<int>(decision.skills.size()) &&
            decision.skills[static_cast<std::size_t>(slot)])
            button->OnBtnSkill(kClick);
    }
}
