#include "lobby/LobbyModule.h"

namespace LobbyModule {

void Register() {
    // Each lobby screen and popup adds its registration here as it is built.
}

}  // namespace LobbyModule
