#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/Enums.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRef.h"
#include "engine/scene/NodeHandle.h"
#include "shell/ui/UIBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
struct StageTableData;
struct UnlockTableData;

// The lobby's shared sheet (buttons, stars, locks, stage frames, world backdrops).
inline constexpr const char* kLobbyUiSheet = "MultipleSprite/Lobby/LobbyUi";

// One stage button of the world map ("UI/WorldMap/StageObj"): its number, stars, lock and the unit or
// skill its first clear unlocks.
class StageObj : public engine::Component {
  public:
    std::int32_t m_nStageIndex = 0;
    engine::NodeHandle rTrans;
    engine::NodeHandle m_pLockObj;
    engine::ComponentRef<engine::Text> m_Txt_StageNum;
    std::array<engine::NodeHandle, 3> m_Imgs_Star;
    engine::NodeHandle m_Obj_UnlockItem;
    engine::ComponentRef<engine::Image> m_Img_UnlockIcon;
    engine::ComponentRef<engine::Text> m_tUnlockText;
    engine::ComponentRef<engine::Image> m_Img_Button;
    const StageTableData* m_pStageTable = nullptr;
    const UnlockTableData* m_pUnlockTable = nullptr;
    std::function<void(std::int32_t)> m_StageClickDel;

    // `worldNum` is the world the map shows (the number label counts on across worlds).
    void setStageData(std::int32_t stageIndex, std::int32_t worldNum,
                      std::function<void(std::int32_t)> callback);
    void setUnlockData(const UnlockTableData* record);
    // Stars of `type` and the lock (past `last`, the next playable stage); true when before `last`.
    bool refreshListItem(eDungeonType type, std::int32_t last);
    void SetHighlight(bool selected);
    bool Locked() const;
    void TouchBtnEnter();
    void OButtonClick() { TouchBtnEnter(); }
    void OnButtonDown();
    void OnButtonUp();

  protected:
    void Awake() override;
};

// One difficulty button (NORMAL, HARD, HELL) of the world map and the endless screen.
class DifficultyObj : public engine::Component {
  public:
    eDungeonType m_eDungeonType = eDungeonType::NONE;
    engine::NodeHandle m_pLockObj;
    engine::NodeHandle m_pChkObj;
    engine::ComponentRef<engine::Text> m_tDifficulty;
    std::function<void(eDungeonType)> m_pDifficultEventDel;

    void setDungeonData(eDungeonType type, std::function<void(eDungeonType)> callback);
    void SetLocked(bool locked);
    void SetChecked(bool checked);
    bool Locked() const;
    void TouchBtnSelect();
    void OnButtonClick() { TouchBtnSelect(); }
    eDungeonType dungeonType() const { return m_eDungeonType; }

  protected:
    void Awake() override;
};

// The world map (NORMALWORLD): one world of twelve stages in one difficulty at a time, with paging
// arrows, difficulty buttons and a backdrop of the world's own mood.
class WorldMapUI : public UIBase {
  public:
    static constexpr const char* kStageObjPath = "UI/WorldMap/StageObj";

    engine::NodeHandle m_stageListTr;
    std::vector<engine::ComponentRef<StageObj>> m_stageObjList;
    float m_iconSize_w = 112.0f;
    float m_iconSize_h = 118.0f;
    std::vector<std::int32_t> stageIndexList;
    engine::ComponentRef<engine::Text> m_Txt_Title;
    engine::ComponentRef<engine::Text> m_tStart;
    engine::ComponentRef<engine::Text> m_tDifficulty;
    engine::NodeHandle m_Btn_Left;
    engine::NodeHandle m_Btn_Right;
    std::array<engine::ComponentRef<DifficultyObj>, 3> m_diffiObjList;
    const std::vector<const UnlockTableData*>* m_pUnlockTableData = nullptr;
    eDungeonType m_dungeonType = eDungeonType::NORMAL;
    bool m_bUIInit = false;
    engine::ComponentRef<engine::Image> m_imgWorldBg;

    void BringIn() override;
    void SelectStageEvent(std::int32_t stageIndex);
    void SelectDiffEvent(eDungeonType type);
    void OnButtonPlay();
    void OnButtonClose();
    void TouchBtnLeft();
    void TouchBtnRight();
    void OnButtonDown(engine::Node& transform) { TouchBtnDown(transform); }
    void OnButtonUp(engine::Node& transform) { TouchBtnUp(transform); }

    // The page of the shown world (the first build of a bring-in may move on a world or difficulty).
    void BuildPage();
    void SetArrows();
    void SetDifficultyButtons();
    void UpdateHighlight();
    int ShownWorld() const;

  protected:
    void Awake() override;
    // Shown, the screen covers the lobby scenery.
    void OnEnable() override;
    void OnDisable() override;
};
