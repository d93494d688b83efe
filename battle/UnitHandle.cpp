/*
 * Tells whether a remembered unit is still in the same stay in play; node_ is checked before unit_
 * is read, because a destroyed node leaves unit_ dangling.
 */
#include "battle/UnitHandle.h"

#include "battle/Unit.h"

UnitHandle::UnitHandle(Unit* unit)
    : unit_(unit), node_(unit ? &unit->Owner() : nullptr), spawnId_(unit ? unit->spawnId : 0) {}

Unit* UnitHandle::Get() const {
    if (!unit_) return nullptr;
    const std::uint64_t losses = engine::NodeRegistry::Instance().Losses();
    if (losses != aliveAt_) {
        if (!node_.Alive()) return nullptr;
        aliveAt_ = losses;
    }
    if (unit_->isUseAble || unit_->spawnId != spawnId_) return nullptr;
    return unit_;
}

void UnitHandle::Reset() {
    unit_ = nullptr;
    node_.Reset();
    spawnId_ = 0;
    aliveAt_ = kUnchecked;
}
