#pragma once
#include <cstddef>
#include <unordered_map>

#include "engine/core/Routine.h"

namespace engine {

class Node;

// Every living node by id, so that handles can check on use whether their node still exists. Ids count
// up from 1 for the whole run and are never given out twice; 0 names no node.
class NodeRegistry {
  public:
    static NodeRegistry& Instance();

    // The node with this id while it exists (also while it waits for removal); nullptr otherwise.
    Node* Find(OwnerId id) const;
    std::size_t Count() const { return nodes_.size(); }
    // The id the next node will get.
    OwnerId NextId() const { return nextId_; }

  private:
    friend class Node;

    OwnerId Register(Node* node);
    void Unregister(OwnerId id);

    std::unordered_map<OwnerId, Node*> nodes_;
    OwnerId nextId_ = 1;
};

}  // namespace engine
