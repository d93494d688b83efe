#pragma once

// What a hit or a heal landed on, as the battle reports it: one unit in play (by its spawn id) or one
// of the two bases.
struct BattleTarget {
    enum class Kind { Unit, BaseAlliance, BaseEnemy };

    Kind kind = Kind::Unit;
    // The unit's spawn id; 0 for a base.
    int unitId = 0;

    static BattleTarget OfUnit(int id) { return {Kind::Unit, id}; }
    static BattleTarget OfBase(Kind side) { return {side, 0}; }
};
