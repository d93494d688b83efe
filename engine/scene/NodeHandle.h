#pragma once
#include "engine/core/Routine.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRegistry.h"

namespace engine {

// A reference to a node that may die: it keeps only the node's id and looks the node up on every use.
// Keep these, never raw Node pointers, across frames.
class NodeHandle {
  public:
    NodeHandle() = default;
    explicit NodeHandle(const Node* node);
    NodeHandle(const Node& node);  // NOLINT: a node converts to its handle where one is expected

    OwnerId Id() const { return id_; }
    // The node, or nullptr once it has been destroyed (from the Destroy call on, not only once freed).
    // Inline: animators and units look their parts up many times a frame.
    Node* Get() const {
        if (id_ == 0) return nullptr;
        Node* node = NodeRegistry::Instance().Find(id_);
        return node && !node->IsDestroyed() ? node : nullptr;
    }
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    void Reset() { id_ = 0; }

    bool operator==(const NodeHandle&) const = default;

  private:
    OwnerId id_ = 0;
};

}  // namespace engine
