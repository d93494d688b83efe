#pragma once
#include <atomic>
#include <mutex>
#include <string_view>

class BattleManager;

// Process-wide names of the battle's layers and tags, and the live battle controller (stored by the
// battle scene when it starts, cleared when it is torn down).
class ProjectManager {
  public:
    // Made on first use; the creation is guarded so that a second thread asking at the same moment
    // sees the same instance.
    static ProjectManager& Instance();

    static constexpr std::string_view rayerNameAlliance = "ALLIANCE";
    static constexpr std::string_view rayerNameBaseAlliance = "BASEALLIANCE";
    static constexpr std::string_view rayerNameEnemy = "ENEMY";
    static constexpr std::string_view rayerNameBaseEnemy = "BASEENEMY";
    static constexpr std::string_view tagNameAlliance = "ALLIANCE";
    static constexpr std::string_view tagNameBaseAlliance = "BASEALLIANCE";
    static constexpr std::string_view tagNameEnemy = "ENEMY";
    static constexpr std::string_view tagNameBaseEnemy = "BASEENEMY";

    // The running battle's controller, or nullptr outside a battle.
    BattleManager* battleManager() const;

  private:
    ProjectManager() = default;

    static inline std::atomic<ProjectManager*> uniqueInstance{nullptr};
    static inline std::mutex _lock;
};
