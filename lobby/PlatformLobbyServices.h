#pragma once
#include <functional>
#include <memory>

#include "lobby/LobbyServices.h"
#include "lobby/ResultRewardAd.h"

// The lobby's services on this desktop build, registered while the platform services are installed:
// the adverts are the game's own house adverts (the advert manager over the house advert service, shown
// on the house panel). The cross promotion is still answered as a device without it does.
class PlatformLobbyServices : public LocalLobbyServices {
  public:
    // Adverts: a rewarded video of the top bar's button, the top banner (kept hidden).
    void showRewardAd(RewardType kind) override;
    void bannerOnlyView(bool show) override;
    // With no cross-promotion data there is nothing to show.
    void ShowLocalCrossBannerPop() override {}

    // The game service (sign-in, achievements, leaderboards) and the cloud backup date are
    // LocalLobbyServices' answers, which go to LobbyGameService while the platform services are installed.
};

// The result screen's double reward through the advert manager: ready when a video can be asked for,
// paying through the screen's own callback (and nothing else) when the video was watched to the end.
class HouseResultRewardAd final : public ResultRewardAd {
  public:
    bool IsRewardedReady() const override;
    void ShowRewarded(RewardType type, std::function<void()> onRewarded) override;
    bool IsShowing() const override;
};

// The lobby's share of the platform services: the house panel on the advert service, the services
// above and the result screen's advert source. Install after PlatformServices::Install (it registers its
// own undoing with PlatformServices::Release); calling it again changes nothing.
namespace HouseAds {
void Install();
void Release();
}  // namespace HouseAds
