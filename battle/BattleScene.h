#pragma once

namespace engine {
class Scene;
}

class BattleManager;

// Builds the objects of the scene "Battle": the controller with the holders its pools fill, the battle
// screen's controls (energy gauge, recharge and summon buttons, the intro banner, the timers, the menus
// and end screens of BattleMenus) and the field and far-background cameras.
// The controller reads the player's choice and sets the battle up on the scene's first frame.
class BattleScene {
  public:
    static constexpr const char* kSceneName = "Battle";
    static constexpr int kSummonButtonCount = 6;

    BattleScene() = delete;

    static BattleManager& Build(engine::Scene& scene);
    // Registers Build as the scene's builder with the scene manager.
    static void RegisterBuilder();
};
