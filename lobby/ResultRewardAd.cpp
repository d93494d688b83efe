/*
 * Keeps the one advert source the process shares, null until assigned.
 */
#include "lobby/ResultRewardAd.h"

std::shared_ptr<ResultRewardAd>& ResultRewardAd::Source() {
    static std::shared_ptr<ResultRewardAd> source;
    return source;
}
