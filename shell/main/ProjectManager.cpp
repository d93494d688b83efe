#include "shell/main/ProjectManager.h"

#include "battle/BattleManager.h"

ProjectManager& ProjectManager::Instance() {
    if (ProjectManager* ready = uniqueInstance.load(std::memory_order_acquire)) return *ready;
    std::lock_guard lock(_lock);
    // Checked again: another thread may have made it while this one waited for the lock.
    ProjectManager* made = uniqueInstance.load(std::memory_order_relaxed);
    if (!made) {
        made = new ProjectManager();
        uniqueInstance.store(made, std::memory_order_release);
    }
    return *made;
}

BattleManager* ProjectManager::battleManager() const {
    // The battle registers itself with its own layer's lookup; this is the shell's name for it.
    return BattleManager::Instance();
}
