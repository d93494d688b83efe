#include "lobby/LobbyModule.h"

namespace LobbyModule {

void Register() {
    // Each lobby screen and popup adds its registration here as it is built.
}

void OnRecordLoaded() {
    // The lobby's answer to the record's requests (UserMain::setUi) is attached here once it is built.
}

}  // namespace LobbyModule
