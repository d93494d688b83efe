/*
 * Finds the toast manager through the cached reference, the loaded scenes or a new host, and
 * outside a battle lifts it 48 × 4 = 192 units.
 */
#include "shell/ui/ToastMsgManager2.h"

ToastMsgManager2& ToastMsgManager2::Instance() {
    if (ToastMsgManager2* cached = instance.Get()) return *cached;
    ToastMsgManager2* manager = FindInScenes<ToastMsgManager2>();
    if (!manager) manager = &CreateHost("ToastMsgManager2", false).AddComponent<ToastMsgManager2>();
    instance = manager;
    return *manager;
}

void ToastMsgManager2::Place() {
    if (InLobbyStates()) MoveBy(gebY * static_cast<float>(msgCount - 1));
}
