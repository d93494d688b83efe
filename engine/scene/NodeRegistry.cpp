#include "engine/scene/NodeRegistry.h"

namespace engine {

NodeRegistry& NodeRegistry::Instance() {
    static NodeRegistry instance;
    return instance;
}

Node* NodeRegistry::Find(OwnerId id) const {
    auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : it->second;
}

OwnerId NodeRegistry::Register(Node* node) {
    OwnerId id = nextId_++;
    nodes_.emplace(id, node);
    return id;
}

void NodeRegistry::Unregister(OwnerId id) {
    nodes_.erase(id);
}

}  // namespace engine
