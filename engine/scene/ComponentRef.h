#pragma once
#include "engine/scene/Node.h"
#include "engine/scene/NodeHandle.h"

namespace engine {

// A reference to a component that may die with its node. Components are only ever removed together
// with their node, so the node's handle is enough to know whether the component still exists.
template <class T>
class ComponentRef {
  public:
    ComponentRef() = default;
    ComponentRef(T* component)
        : component_(component), node_(component ? &component->Owner() : nullptr) {}  // NOLINT

    T* Get() const { return node_.Alive() ? component_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    NodeHandle Handle() const { return node_; }
    void Reset() {
        component_ = nullptr;
        node_.Reset();
    }

  private:
    T* component_ = nullptr;
    NodeHandle node_;
};

}  // namespace engine
