#pragma once
#include <functional>
#include <string_view>

namespace engine {
class Node;
}

class BattleManager;

// The in-battle menus: the speed and pause buttons, the pause panel with its two quit confirmations, the
// win, lose and game-over screens and the tutorial arrow, built as nodes of the battle screen and wired
// to the battle manager. Every button is found by its handler name ("OnBtnResume", ...), the names the
// menus' own operations carry.
class BattleMenus {
  public:
    BattleMenus() = delete;

    // Builds the menus under the battle screen's node `ui` and hands the manager its references.
    static void Build(engine::Node& ui, BattleManager& manager);

    // Press feedback for a press (0) and a release (1) on `tr`; true for a click (2), the one press
    // type that acts.
    static bool Clicked(engine::Node* tr, int pressType);
    // Binds every button named `handlerName` at or below `root`: a press and a release give the feedback
    // on the button pressed, a click calls `onClick`.
    static void Bind(engine::Node& root, std::string_view handlerName, std::function<void()> onClick);
    // The sound of every accepted tap on a battle menu.
    static void PlaySelect();
};
