#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Bounds2D.h"
#include "engine/scene/Component.h"

namespace engine {

class TriggerListener;

// A box on its node for line casts and trigger contacts. The node's layer (a PhysicsLayers index) is
// what masks select, and the node's tag is what contact code usually looks at.
//
// The box is `size` wide and high at `offset` from the node's origin, both in the node's own units.
// In the world it is the axis-aligned box around that rectangle under the node's transform: its centre
// follows the whole transform (so a mirrored unit, x scale -1 or z rotation 180, mirrors its offset),
// and its size is scaled by the node's scale with signs dropped. Turns other than multiples of 90
// degrees widen it to the box around the turned rectangle.
//
// Only an enabled collider on an active node takes part; while it waits for removal after Destroy()
// it takes part no more.
class BoxCollider2D : public Component {
  public:
    BoxCollider2D();
    explicit BoxCollider2D(Vec2 size, Vec2 offset = {}, bool isTrigger = false);
    ~BoxCollider2D() override;

    Vec2 Size() const { return size_; }
    // Negative or non-finite sizes are taken as 0 on that axis.
    void SetSize(Vec2 size);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger) { isTrigger_ = isTrigger; }

    // Unique for the run, rising in creation order; contact reports and ties between equally near line
    // cast hits are ordered by it.
    std::uint64_t Id() const { return id_; }
    // Where the box is now. Kept until the node's world transform, the size or the offset changes: the
    // broad phase and every line cast of a frame ask for it.
    Bounds2D WorldBounds() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Physics2D;
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    Vec2 size_{1.0f, 1.0f};
    Vec2 offset_;
    bool isTrigger_ = false;
    std::uint64_t id_ = 0;
    // Index in Physics2D's list of taking-part colliders, kNoSlot when not in it.
    std::size_t slot_ = kNoSlot;
    // Counts how often it started taking part, so a contact from before a disable is not mistaken for
    // one after it.
    std::uint32_t generation_ = 0;
    // The node's TriggerListener components among its first listenersChecked_ components, in component
    // order: the first kKeptListeners of them are kept, so that a report calls them without a cross-cast
    // of every component of the node; a node with more is searched. Components leave only with their
    // node, so the count only grows and only the new ones need looking at.
    static constexpr std::size_t kKeptListeners = 4;
    struct KeptListener {
        Component* component = nullptr;
        TriggerListener* listener = nullptr;
    };
    KeptListener keptListeners_[kKeptListeners];
    std::size_t listenerCount_ = 0;
    std::size_t listenersChecked_ = 0;
    // Its place in the broad phase's sweep at step sweepStep_ (see Physics2D::SortSweep).
    std::uint32_t sweepRank_ = 0;
    std::uint64_t sweepStep_ = 0;
    // WorldBounds() as worked out under the node's WorldStamp() boundsStamp_ (0: not worked out).
    mutable Bounds2D bounds_;
    mutable std::uint64_t boundsStamp_ = 0;
};

}  // namespace engine
