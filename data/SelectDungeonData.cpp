/*
 * Holds the chosen stage as an optional StageData beside the difficulty: setters rebuild or clear
 * the whole position, and the number getters read through it, giving 0 when it is empty.
 */
#include "data/SelectDungeonData.h"

void SelectDungeonData::set_Dungeon(eDungeonType type, std::int32_t stageIndex) {
    // The difficulty is kept here alone: the StageData built from the index leaves its own
    // m_DungeonType at NONE.
    m_DungeonType = type;
    m_StageData.emplace(stageIndex);
}

void SelectDungeonData::set_Dungeon(std::int32_t stageIndex) {
    m_StageData.emplace(stageIndex);
}

void SelectDungeonData::set_DungeonIndex(std::int32_t stageIndex) {
    m_StageData.emplace(stageIndex);
}

void SelectDungeonData::init_DungeonType(eDungeonType type) {
    m_DungeonType = type;
    m_StageData.reset();
}

void SelectDungeonData::reset() {
    m_DungeonType = eDungeonType::NONE;
    m_StageData.reset();
}

std::int32_t SelectDungeonData::stageIndex() const {
    return m_StageData ? m_StageData->stageIndex() : 0;
}

std::int32_t SelectDungeonData::worldNum() const {
    return m_StageData ? m_StageData->worldNum() : 0;
}

std::int32_t SelectDungeonData::stageNum() const {
    return m_StageData ? m_StageData->stageNum() : 0;
}

std::int32_t SelectDungeonData::worldIndex() const {
    return m_StageData ? m_StageData->worldIndex() : 0;
}
