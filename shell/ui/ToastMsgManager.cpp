#include "shell/ui/ToastMsgManager.h"

ToastMsgManager& ToastMsgManager::Instance() {
    if (ToastMsgManager* cached = instance.Get()) return *cached;
    ToastMsgManager* manager = FindInScenes<ToastMsgManager>();
    if (!manager) manager = &CreateHost("ToastMsgManager", true).AddComponent<ToastMsgManager>();
    instance = manager;
    return *manager;
}

void ToastMsgManager::Place() {
    // Low on the battle screen, where it does not cover the enemy waves; raised to the upper half when
    // the battle's manager is used outside a battle.
    MoveBy(-gebY * static_cast<float>(msgCount - 2));
    if (InLobbyStates()) MoveBy(gebY * static_cast<float>(msgCount));
}
