/*
 * Builds the one shared GameData on first use and overwrites it in place, so references to it stay
 * valid.
 */
#include "data/GameData.h"

GameData& GameData::Instance() {
    static GameData instance;
    return instance;
}

void GameData::ResetForTests() {
    Instance() = GameData();
}

void GameData::reset_GameData() {
    WorldUIData.reset();
    SelectedDungeonData = SelectDungeonData{};
}
