#pragma once
#include <cstddef>
#include <new>

#include "engine/core/ObjectArena.h"

namespace engine {

class Node;

// Behaviour attached to a node. The node owns its components and calls them in a fixed order:
//   Awake       once, when the component is added;
//   OnEnable    when it becomes enabled on an active node (also right after Awake when it is);
//   Start       once, just before its first Update;
//   Update      every step while enabled on an active node, in scene order;
//   LateUpdate  after every Update of the step (and the routines), for components already started;
//   OnDisable   when it stops being enabled and active (also before OnDestroy);
//   OnDestroy   once, when its node is removed at the end of the step that destroyed it.
//
// Most components only draw or hold data; the scene learns from the first call of the do-nothing Update
// or LateUpdate below that a component has none, and leaves it (and subtrees made only of such
// components) out of that walk from then on. An override therefore never calls them.
class Component {
  public:
    // Components live in their own arena (see ObjectArena), whose blocks suit any alignment up to a
    // cache line. Deleting through the base passes the size of the whole object (virtual destructor).
    static void* operator new(std::size_t size) { return ObjectArena::Components().Take(size); }
    static void* operator new(std::size_t size, std::align_val_t) { return ObjectArena::Components().Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        ObjectArena::Components().Give(block, size);
    }
    static void operator delete(void* block, std::size_t size, std::align_val_t) noexcept {
        ObjectArena::Components().Give(block, size);
    }
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The node this component sits on. Not available inside the constructor: use Awake.
    Node& Owner() const { return *owner_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its node active in the hierarchy: the state in which it receives Update.
    bool IsActiveAndEnabled() const { return enableInEffect_; }

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class Node;
    friend class Scene;

    Node* owner_ = nullptr;
    bool enabled_ = true;
    bool enableInEffect_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    // Set by the do-nothing Update / LateUpdate: the scene need not call them again.
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
};

}  // namespace engine
