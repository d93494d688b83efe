#include "engine/scene/NodeHandle.h"

#include "engine/scene/Node.h"
#include "engine/scene/NodeRegistry.h"

namespace engine {

NodeHandle::NodeHandle(const Node* node) : id_(node ? node->Id() : 0) {}

NodeHandle::NodeHandle(const Node& node) : id_(node.Id()) {}

Node* NodeHandle::Get() const {
    if (id_ == 0) return nullptr;
    Node* node = NodeRegistry::Instance().Find(id_);
    return node && !node->IsDestroyed() ? node : nullptr;
}

}  // namespace engine
