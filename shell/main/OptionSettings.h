#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "data/Enums.h"

namespace engine {
class KeyValueStore;
}

// What the options screen reads and changes outside the screen itself: the store the settings live in,
// the reminder switch, the consent flag, the web links and the cloud backup. Kept apart from the screen
// so the reminders and the cloud save can move to their services without the screen changing.
namespace OptionSettings {

// The key-value store of the player's record once it is open; before that (a screen on its own, as in
// a test without a record) the sound manager's store, which holds the switches in every case.
engine::KeyValueStore& Store();

// Reminders: "PushKey" 1 = on. A missing key counts as on, as the reminder service stores it when it
// first starts. ChangePushKey stores the opposite and returns the new state. The reminder service takes
// these over when it is built; until then the switch is only stored, and nothing is scheduled.
bool PushOn();
bool ChangePushKey();

// The consent popup may be opened again only where it was required ("GDPRBtnKey" = 1).
bool ConsentButtonShown();
// Stores the player's consent ("GDPRAgreeKey" = 1).
void StoreConsent();

// The addresses of the support and privacy pages, from the setting "Settings/Links" (keys "supportPage",
// "consentPage"). An unreadable file or a missing key is logged as a warning naming file and key and
// gives an empty address; nothing opens then.
std::string LinkUrl(std::string_view key);
// Opens the address of that key through the platform's web link (http and https only). False when the
// address is missing or refused.
bool OpenLink(std::string_view key);

// The cloud backup. `done(ok)` reports the outcome; a layer that cannot reach the service answers with
// the network notice itself and reports false. Without a cloud layer (the desktop build today) both
// answer with the network notice.
using CloudRequest = std::function<void(std::function<void(bool ok)> done)>;
void SetCloudLayer(CloudRequest backup, CloudRequest restore);
// Plugs in the platform services (the cloud backup over the local saved-games store, the reminders,
// the game service) once the record has its store: called by the start-up; until then, and in tests
// of the screen alone, the cloud requests get the network notice and the reminder switch is only stored.
void UsePlatformServices(eLanguage language);
void RequestBackup(std::function<void(bool ok)> done = {});
void RequestRestore(std::function<void(bool ok)> done = {});
// The notice shown when the service cannot be reached: title ExText 4, body ExText 5, OK CommonUIText 1.
void ShowNetworkNotice();

}  // namespace OptionSettings
