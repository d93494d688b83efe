#pragma once
#include <cstdint>

#include "engine/scene/NodeHandle.h"

class Unit;

// A unit as it was when the handle was taken: one stay in play of one pooled object. It reads as gone
// once that unit has returned to its pool (and so also once the object is spawned again for someone
// else) or its node was destroyed. Keep these, never Unit pointers, across frames.
class UnitHandle {
  public:
    UnitHandle() = default;
    explicit UnitHandle(Unit* unit);

    // The unit while it is still in the same stay in play (dying included), else nullptr.
    Unit* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    void Reset();

  private:
    // Never a count of lost nodes: the node is looked up on the first use.
    static constexpr std::uint64_t kUnchecked = ~std::uint64_t{0};

    Unit* unit_ = nullptr;
    engine::NodeHandle node_;
    std::int32_t spawnId_ = 0;
    // The registry's count of lost nodes when the unit's node was last found alive: while it stays the
    // same, no node has gone since and the lookup is skipped (bars, marks and targets ask every frame).
    mutable std::uint64_t aliveAt_ = kUnchecked;
};
