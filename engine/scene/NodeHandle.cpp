/*
 * A handle copies just the node's id when built; a null pointer gives 0.
 */
#include "engine/scene/NodeHandle.h"

#include "engine/scene/Node.h"
#include "engine/scene/NodeRegistry.h"

namespace engine {

NodeHandle::NodeHandle(const Node* node) : id_(node ? node->Id() : 0) {}

NodeHandle::NodeHandle(const Node& node) : id_(node.Id()) {}

}  // namespace engine
