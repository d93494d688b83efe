#pragma once
#include <memory>

class TopUIControl;
class BotUIControl;
class LobbyBg;
class ITopBar;
class IBottomBar;
class ILobbyScenery;

// Puts the lobby's behaviour on the bars of the shared interface ("MenuUI/TopUI", "MenuUI/BotUI") and
// makes the lobby scenery, and gives UIManager and Main their way to them through UIHooks.
class LobbyBars {
  public:
    LobbyBars() = delete;

    // Adds the bar controls to the interface's bars if they are not there yet.
    static void Attach();
    // The bar controls and the scenery, or nullptr when not made (yet).
    static TopUIControl* Top();
    static BotUIControl* Bottom();
    static LobbyBg* Scenery();
    // The scenery, made in the persistent scene on first need.
    static LobbyBg& MakeScenery();

    // A full-screen lobby screen with its own backdrop (the world map, the endless screen) covers the
    // scenery while it is shown: the scenery's cameras stop drawing until the last such screen goes.
    static void CoverScenery(bool covered);
    static bool SceneryCovered();
    // Forgets the scenery and the covers (the scenes are reset separately).
    static void ResetForTests();

    static std::shared_ptr<ITopBar> MakeTopBarHook();
    static std::shared_ptr<IBottomBar> MakeBottomBarHook();
    static std::shared_ptr<ILobbyScenery> MakeSceneryHook();
};
