#pragma once
#include <cstdint>

#include "engine/scene/ComponentRef.h"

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
    engine::ComponentRef<Unit> unit_;
    std::int32_t spawnId_ = 0;
};
