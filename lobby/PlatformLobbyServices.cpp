/*
 * Connects the lobby and the result screen to the advert manager. Install puts the house panel,
 * the lobby services and the reward source in place and leaves Release as the hook that undoes
 * them. Each request fetches AdManager again and copes with there being none.
 */
#include "lobby/PlatformLobbyServices.h"

#include "engine/scene/Node.h"
#include "lobby/HouseAdPanel.h"
#include "progress/PlatformServices.h"
#include "services/AdManager.h"
#include "shell/ui/SoundManager.h"

namespace {

std::unique_ptr<PlatformLobbyServices>& Services() {
    // Kept for the life of the process: Release unregisters the object without destroying it, and
    // the next Install registers the same one.
    static std::unique_ptr<PlatformLobbyServices> services;
    return services;
}

}  // namespace

void PlatformLobbyServices::showRewardAd(RewardType kind) {
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        // Without the advert setting there are no adverts at all.
        ShowNetworkNotice();
        return;
    }
    ads->showRewardAd(kind);
}

void PlatformLobbyServices::bannerOnlyView(bool show) {
    // The base call counts the request and records the wish; bannerShown is then overwritten with
    // what the manager really shows.
    LocalLobbyServices::bannerOnlyView(show);
    AdManager* ads = AdManager::Instance();
    if (ads) ads->bannerOnlyView(show);
    // The top banner stays hidden whatever is asked.
    bannerShown = ads && ads->bannerVisible();
}

bool HouseResultRewardAd::IsRewardedReady() const {
    const AdManager* ads = AdManager::Instance();
    // A manager alone is not enough: its slots must exist, a panel must be set to show on, and no
    // other reward may be running.
    return ads && ads->slotsCreated() && ads->service().HasPanel() && !ads->rewardBusy();
}

bool HouseResultRewardAd::IsShowing() const {
    const AdManager* ads = AdManager::Instance();
    return ads && ads->rewardBusy();
}

void HouseResultRewardAd::ShowRewarded(RewardType type, std::function<void()> onRewarded) {
    // Without a manager nothing is shown and onRewarded does not run, so no reward is paid.
    if (AdManager* ads = AdManager::Instance()) ads->showRewardAd(type, std::move(onRewarded));
}

namespace HouseAds {

void Install() {
    if (AdManager* ads = AdManager::Instance())
        ads->service().SetPanel([](const HouseAdService::Showing& showing) { HouseAdPanel::Open(showing); });
    if (!Services()) Services() = std::make_unique<PlatformLobbyServices>();
    LobbyServices::Register(Services().get());
    ResultRewardAd::Source() = std::make_shared<HouseResultRewardAd>();
    PlatformServices::SetReleaseHook(&Release);
}

void Release() {
    if (HouseAdPanel* panel = HouseAdPanel::Current()) {
        // Released under an open advert (a restart): the advert manager goes without closing it, so the
        // audio it paused comes back here.
        panel->Owner().Destroy();
        SoundManager::Instance().setSoundAll();
    }
    // Only this file's own registration is withdrawn; another implementation registered since then
    // stays. The reward source below is treated the same way.
    if (&LobbyServices::Instance() == Services().get()) LobbyServices::Register(nullptr);
    if (std::dynamic_pointer_cast<HouseResultRewardAd>(ResultRewardAd::Source()))
        ResultRewardAd::Source().reset();
}

}  // namespace HouseAds
