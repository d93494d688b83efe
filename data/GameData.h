#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "data/DefineClass.h"
#include "data/Enums.h"
#include "data/SelectDungeonData.h"

// Records of the screen layers, held here only by reference so that this layer does not depend on them.
struct UISaveForm;
struct PopupData;
struct WorldUIData;

// The values handed over between screens, popups and scenes for the whole run of the program.
class GameData {
  public:
    static GameData& Instance();
    // Back to the values the program starts with.
    static void ResetForTests();

    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // Forgets the world map position and the chosen stage; everything else is kept for the run.
    void reset_GameData();

    // Screens to restore on return to the lobby.
    std::map<eUI_InfoType, std::shared_ptr<UISaveForm>> UISaveQueue;
    // Popups waiting until the lobby is next visible (unlock notices found during a battle).
    std::map<PopUpUI, std::shared_ptr<PopupData>> PopupSaveQueue;
    bool bEU_Country = false;
    bool FirstRunApp = true;
    // World and stage last shown on the world map; none until the map is first opened.
    std::shared_ptr<::WorldUIData> WorldUIData;
    SelectDungeonData SelectedDungeonData;
    std::int32_t n_battleSettingNum = 0;
    eUnitName UnitUIName = eUnitName::NONE;
    eSkillName SkillUIName = eSkillName::NONE;
    // An eCashShopType value.
    std::int32_t CashShopType = 0;
    // 0 base, 1 recharge.
    std::int32_t EtcInfoType = 0;
    bool DoubleSpeed = false;
    // Rises with every continue and is kept for the whole run, not per battle.
    std::int32_t ContinueJewel = DefineClass::CONTINUE_JEWEL_NUM;
    bool ProductVersion = true;
    // "yyyy-MM-dd" of the last cloud snapshot.
    std::string SaveCloudDate = "-";

  private:
    GameData() = default;
    GameData& operator=(GameData&&) = default;
};
