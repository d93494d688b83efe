#pragma once

namespace engine {
class Scene;
}

class BattleManager;

// What the windowed game adds to the battle scene so that it can be seen and played: the far and ground
// background sprites, the battle and far cameras (when the scene has none of its own), the canvas with
// its scaler, the layout and pictures of the battle screen's controls (summon buttons with the unit's
// face, cost and cool-down sweep, energy gauge, recharge button, skill buttons, timers, start banner),
// clickable buttons bound to the battle's own handlers, the keyboard, and pausing when the window loses
// focus. Everything is added after BattleScene::Build and only where the scene lacks it, so the battle's
// own objects and tests stay as they are.
class BattleView {
  public:
    // Node layer of the far background, shown by the far camera only.
    static constexpr int kFarLayer = 30;

    BattleView() = delete;

    // Registers the scene "Battle" with a builder that runs BattleScene::Build and then Dress.
    static void RegisterBuilder();
    static void Dress(engine::Scene& scene, BattleManager& manager);
};
