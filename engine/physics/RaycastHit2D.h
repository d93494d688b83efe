#pragma once
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/ComponentRef.h"
#include "engine/scene/NodeHandle.h"

namespace engine {

// What a line cast hit: the collider and its node (both checked on use, so a hit kept past the death of
// its node reads as no hit), where along the segment, and the face it went in by.
struct RaycastHit2D {
    ComponentRef<BoxCollider2D> collider;
    NodeHandle node;
    Vec2 point;
    // Outward normal of the face entered; the reverse of the cast's direction when it started inside.
    Vec2 normal;
    // From the segment's start, in world units and as a fraction of the segment's length (0..1).
    float distance = 0.0f;
    float fraction = 0.0f;

    BoxCollider2D* Collider() const { return collider.Get(); }
    Node* GetNode() const { return node.Get(); }
    explicit operator bool() const { return collider.Get() != nullptr; }
};

}  // namespace engine
