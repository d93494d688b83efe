#pragma once

namespace engine {
class Node;
}

// The battle controller's interface layers, which screens and popups opened during a battle go under.
// The battle (a higher layer) registers one through UIHooks while its scene is loaded.
class IBattleUIHost {
  public:
    virtual ~IBattleUIHost() = default;
    // nullptr when the battle has no such layer (screens and popups then stay on the shared layers).
    virtual engine::Node* BattleUILayer() = 0;
    virtual engine::Node* BattlePopupLayer() = 0;
    // The battle's own dimming backdrop behind its popups: shown exactly while a popup is open, at one
    // depth step behind the top popup.
    virtual void SetPopupBackdrop(bool visible, int depth) = 0;
};
