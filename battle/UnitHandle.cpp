#include "battle/UnitHandle.h"

#include "battle/Unit.h"

UnitHandle::UnitHandle(Unit* unit) : unit_(unit), spawnId_(unit ? unit->spawnId : 0) {}

Unit* UnitHandle::Get() const {
    Unit* unit = unit_.Get();
    if (!unit || unit->isUseAble || unit->spawnId != spawnId_) return nullptr;
    return unit;
}

void UnitHandle::Reset() {
    unit_.Reset();
    spawnId_ = 0;
}
