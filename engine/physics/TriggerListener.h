#pragma once

namespace engine {

class BoxCollider2D;

// Implemented by a component (next to Component) that wants to hear of trigger contacts of the
// colliders on its node:
//
//     class ProjectileNormal : public engine::Component, public engine::TriggerListener { ... };
//
// Physics2D::Step calls these on the enabled listeners of both nodes of a contact; see there for the
// order and the rules.
class TriggerListener {
  public:
    virtual ~TriggerListener() = default;

    // `other` is the collider on the other node.
    virtual void OnTriggerEnter2D(BoxCollider2D& other) { (void)other; }
    // `other` is nullptr when the other collider's node was removed before the contact's end could be
    // reported; it reads as destroyed (handles to it are gone) when it was destroyed this frame.
    virtual void OnTriggerExit2D(BoxCollider2D* other) { (void)other; }
};

}  // namespace engine
