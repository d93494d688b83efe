#include "battle/BaseEnemy.h"

#include "battle/BattleManager.h"

void BaseEnemy::Init(std::int32_t _hp, engine::Vec3 _pos) {
    // The thresholds serve the boss check of the first write of the hit points, so they come first.
    bossCallCount = 0;
    hpBossCall.clear();
    if (const BattleManager* manager = BattleManager::Instance()) {
        for (std::size_t i = 0; i < manager->bossName.size(); ++i) {
            const std::int32_t percent = i < manager->bossSpawnPerHp.size() ? manager->bossSpawnPerHp[i] : 0;
            // In single precision, as the stage tables were tuned: 30 % of 1000 is 299, 70 % is 700.
            float share = static_cast<float>(percent) * 0.01f;
            if (share == 0.0f) share = 0.5f;
            const float threshold = share * static_cast<float>(_hp);
            hpBossCall.push_back(static_cast<std::int32_t>(threshold));
        }
    }
    Base::Init(_hp, _pos);
}

void BaseEnemy::set_hp(std::int32_t value) {
    WriteHp(value, eBattleState::WIN);
    BattleManager* manager = BattleManager::Instance();
    if (!manager || manager->bossName.empty() || manager->bossName[0] == eUnitName::NONE) return;
    if (manager->isBossSpawn) return;
    const auto due = static_cast<std::size_t>(bossCallCount);
    if (due >= hpBossCall.size() || hpBossCall[due] < iHp) return;
    // One boss per write: a blow past two thresholds calls the second at the next write.
    const int index = bossCallCount;
    ++bossCallCount;
    manager->SpawnBoss(index);
}
