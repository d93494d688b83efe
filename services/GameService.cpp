/*
 * Keeps one process-wide registry that answers Instance() with the registered service, or with a
 * built-in local one while none is registered.
 */
#include "services/GameService.h"

#include <memory>

#include "services/LocalGameService.h"

namespace {

struct Registry {
    std::unique_ptr<LocalGameService> local = std::make_unique<LocalGameService>();
    GameService* registered = nullptr;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

GameService& GameService::Instance() {
    Registry& registry = TheRegistry();
    return registry.registered != nullptr ? *registry.registered : *registry.local;
}

void GameService::Register(GameService* service) {
    TheRegistry().registered = service;
}

void GameService::ResetForTests() {
    Registry& registry = TheRegistry();
    registry.registered = nullptr;
    // Replacing the local service destroys the old one, so references taken from Instance() before
    // this must be dropped.
    registry.local = std::make_unique<LocalGameService>();
}
