#pragma once
#include <chrono>

#include "engine/platform/DateTime.h"

// The stored moments of the gift box and the rewarded advert, read against the platform clock. Each
// reader first stores now under its key when nothing is stored yet, so that a first start finds the
// gift box open and the advert offered. A stored moment that does not read as a date and time is a
// SaveDataError naming its key. The moments live in the store the player's record is attached to.
class TimeManager {
  public:
    static TimeManager& Instance();
    static void ResetForTests();

    // Time left until "PushBonusTime"; zero or negative while the gift box is open.
    std::chrono::seconds get_GiftBoxTime();
    // The gift box opens again one day from now.
    void set_GiftBoxTime();
    // The stored "PushBonusTime" itself (for the gift reminder).
    engine::DateTime get_GiftBoxSaveTime();
    // Time left until "RewardAdTime"; zero or negative while an advert is offered.
    std::chrono::seconds get_RewardAdTime();

  private:
    engine::DateTime readMoment(const char* key);
};
