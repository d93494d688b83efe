/*
 * Closes the game service's screens first, then releases the platform services, then reloads the
 * links.
 */
#include "lobby/PlatformManager.h"

#include "lobby/LobbyGameService.h"
#include "progress/PlatformServices.h"
#include "shell/ui/GameLinks.h"

namespace PlatformManager {

void Restart() {
    LobbyGameService::Instance().Restart();
    PlatformServices::Release();
    GameLinks::Reload();
}

}  // namespace PlatformManager
