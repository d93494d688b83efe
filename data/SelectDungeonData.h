#pragma once
#include <cstdint>
#include <optional>

#include "data/Enums.h"
#include "data/StageData.h"

// The stage the player chose to play, and its difficulty. Every number reads 0 while no stage is set.
struct SelectDungeonData {
    eDungeonType m_DungeonType = eDungeonType::NONE;
    std::optional<StageData> m_StageData;

    // Sets the difficulty and the stage.
    void set_Dungeon(eDungeonType type, std::int32_t stageIndex);
    // Keeps the difficulty and replaces the stage.
    void set_Dungeon(std::int32_t stageIndex);
    void set_DungeonIndex(std::int32_t stageIndex);
    // Sets the difficulty and clears the stage.
    void init_DungeonType(eDungeonType type);
    void reset();

    eDungeonType dungeonType() const { return m_DungeonType; }
    std::int32_t stageIndex() const;
    std::int32_t IDX() const { return stageIndex(); }
    std::int32_t get_StageIdx() const { return stageIndex(); }
    std::int32_t worldNum() const;
    std::int32_t stageNum() const;
    std::int32_t worldIndex() const;
};
