#pragma once
#include <functional>
#include <memory>

#include "data/Enums.h"

// What the result screen needs of the advertising layer: whether a rewarded advert can be shown, and
// showing one that calls back when the player has earned its reward. The services layer registers its
// advert manager here; while nothing is registered the double-reward button is shown locked, as on a
// device without adverts.
class ResultRewardAd {
  public:
    virtual ~ResultRewardAd() = default;
    virtual bool IsRewardedReady() const = 0;
    // `onRewarded` runs once, on the main thread, only when the advert paid out.
    virtual void ShowRewarded(RewardType type, std::function<void()> onRewarded) = 0;
    // An advert asked for is still loading or open: its answer has not come yet.
    virtual bool IsShowing() const { return false; }

    static std::shared_ptr<ResultRewardAd>& Source();
};
