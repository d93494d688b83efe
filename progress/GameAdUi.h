#pragma once
#include "services/AdManager.h"

// The advert manager's screens in the game: the interface's loading overlay, the network notice of the
// saved-games plug-in, the sound manager's music and effects, and the rewards of the record (the double
// stage reward with its notice, the advert jewels).
class GameAdUi final : public AdManager::Ui {
  public:
    void ShowLoading(bool show, int text) override;
    void ShowNetworkNotice() override;
    void PauseAudio(bool paused) override;
    void GrantReward(RewardType type) override;
};
