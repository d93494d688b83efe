#pragma once
#include <array>

#include "data/Enums.h"
#include "engine/scene/ComponentRef.h"
#include "engine/scene/NodeHandle.h"
#include "shell/ui/UIBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class DifficultyObj;

// The endless mode screen (ENDLESSMODE): the difficulty of the run, the best score there, the enemy
// gate and what a high enough score unlocks.
class EndlessModeUI : public UIBase {
  public:
    engine::ComponentRef<engine::Text> m_tTitle;
    engine::ComponentRef<engine::Text> m_tStart;
    engine::ComponentRef<engine::Text> m_tDifficulty;
    engine::ComponentRef<engine::Text> m_tMonsterGate;
    engine::ComponentRef<engine::Text> m_tBestScoreText;
    engine::ComponentRef<engine::Text> m_tBestScore;
    std::array<engine::ComponentRef<DifficultyObj>, 3> m_diffiObjList;
    engine::ComponentRef<engine::Image> m_iBaseImg;
    engine::NodeHandle m_objUnlockItem;
    engine::ComponentRef<engine::Image> m_iUnlockIcon;
    engine::ComponentRef<engine::Text> m_tUnlockInfo;
    eDungeonType m_dungeonType = eDungeonType::NONE;

    void BringIn() override;
    void SelectDiffEvent(eDungeonType type);
    void TouchBtnPlay();
    void TouchBtnClose();
    void RefreshPage();

  protected:
    void Awake() override;
    // Shown, the screen covers the lobby scenery.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetDifficultyButtons();
};
