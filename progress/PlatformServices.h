#pragma once
#include <functional>

#include "data/Enums.h"

class AdManager;

// The platform services joined to the player's record, once UserMain has its store (the game's
// start-up): the cloud backup, the game service's definitions and records, the reminders,
// ThirdPartyManager (made, started for `language` and registered as the game service), the adverts,
// and the persistent object that runs them with the frames.
class PlatformServices {
  public:
    PlatformServices() = delete;

    static void Install(eLanguage language);
    // Drops the advert manager, the registrations and every hold on the record's store (the game
    // restart installs them again; the app calls it before its store closes).
    static void Release();
    // What a layer above installed along with the services and must undo first on Release (the
    // lobby's advert panel and services); run once, then forgotten.
    static void SetReleaseHook(std::function<void()> hook);
};
