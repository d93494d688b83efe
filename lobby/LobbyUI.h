#pragma once
#include "engine/core/Routine.h"
#include "shell/ui/UIBase.h"

// The lobby screen (LOBBY_MENU), the bottom of the screen stack. Its first bring-in waits for the
// cross-promotion data and then runs the start-of-game popups; every bring-in opens the pending
// endless-unlock notices.
class LobbyUI : public UIBase {
  public:
    static constexpr float kWatchSeconds = 0.1f;
    // The store key that says the game has been started before on this installation.
    static constexpr const char* kFirstRunAppKey = "FirstRunAppKey";

    void BringIn() override;
    // The start-of-game popups: the cross-promotion banner and the more-games popup on later starts,
    // else the advert banner.
    void check_FirstPopup();

  protected:
    void Awake() override;

  private:
    engine::Routine IE_LoadingEnd();
    engine::RoutineHandle ien_LoadingEnd;
};
